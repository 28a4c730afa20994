#pragma once
// Registration of a module's types, in the one `RegisterTypes` function of the module:
//
//   void RegisterTypes(System::TypeRegistrar& r) {
//     r.Interface<ICoreServiceBase>("Velmarin.ICoreServiceBase");
//     r.Interface<ICoreService>("Velmarin.ICoreService").Extends<ICoreServiceBase>();
//     r.Class<CoreService>("Velmarin.CoreService").Abstract().Implements<ICoreService>();
//     r.Class<InputService>("Velmarin.Input.InputService").Base<CoreService>()
//         .Implements<IInputService>()
//         .With<RequiredServicesAttribute>(std::vector<std::string>{"Velmarin.IBehaviourHostService"});
//     r.Struct<Consent>("Velmarin.Privacy.Consent");
//     r.Enum<AdState>("Velmarin.Advertisements.AdState");
//     const System::Type& selector = r.GenericClass("Velmarin.Advertisements.Selectors.QvsdkSelector`1").Abstract().Descriptor();
//     r.Constructed<QvsdkSelector<IRewardedAdResult>>(selector).Base<SelectorBase>();
//   }
//
// The order of the calls is the module's type order. Kinds are declared here: `Interface`,
// `Struct` (a C# value type), `Enum`, `Abstract()`; the C++ compiler checks that declared
// bases and contracts are real bases. A type's fields come from its public static
// `VisitFields(System::FieldList<T>&)` (FieldList.h), the methods reflection sees from
// `VisitMethods(System::MethodList<T>&)` (MethodList.h). Registering a type a second time (a
// second registry built from the same modules) lists it again and changes nothing else;
// registering it under another name or module is an InvalidOperationException.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "Platform/Runtime/Boxed.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/FieldList.h"
#include "Platform/Runtime/MethodList.h"
#include "Platform/Runtime/Object.h"
#include "Platform/Runtime/Type.h"
#include "Platform/Runtime/TypeRegistry.h"
#include "Platform/Runtime/Value.h"

namespace System {

namespace Detail {

template <class D, class B>
void* UpCast(void* object) {
  return static_cast<void*>(static_cast<B*>(static_cast<D*>(object)));
}

inline Type& Mutable(const Type& type) { return const_cast<Type&>(type); }

// Converts a constructor argument; false when the box does not fit the parameter.
template <class P>
bool ConvertArgument(const Boxed& value, std::optional<P>& out) {
  if constexpr (SharedShape<P>::value) {
    using X = std::remove_cv_t<typename SharedShape<P>::Element>;
    if (value.IsNull()) {
      out.emplace();
      return true;
    }
    if constexpr (std::is_polymorphic_v<X>) {
      if (value.GetKind() != Boxed::Kind::Object) return false;
      auto object = std::const_pointer_cast<Object>(value.ObjectPointer());
      X* part = dynamic_cast<X*>(object.get());
      if (!part) return false;
      out.emplace(object, part);
      return true;
    } else {
      return false;
    }
  } else if constexpr (std::is_arithmetic_v<P> || std::is_enum_v<P> || std::is_same_v<P, std::string>) {
    P converted{};
    if constexpr (std::is_same_v<P, std::string>) {
      if (value.IsNull()) {
        out.emplace();
        return true;
      }
    }
    if (!AssignScalar(Type::Of<P>(), &converted, value)) return false;
    out.emplace(std::move(converted));
    return true;
  } else {
    return false;
  }
}

template <class T, class... P, std::size_t... I>
std::shared_ptr<void> CreateWith(std::span<const Boxed> arguments, std::index_sequence<I...>) {
  std::tuple<std::optional<std::remove_cvref_t<P>>...> converted;
  if (!(ConvertArgument(arguments[I], std::get<I>(converted)) && ...)) return nullptr;
  return std::make_shared<T>(std::move(*std::get<I>(converted))...);
}

template <class T, class... P>
std::shared_ptr<void> CreateWith(std::span<const Boxed> arguments) {
  if (arguments.size() != sizeof...(P)) return nullptr;
  return CreateWith<T, P...>(arguments, std::index_sequence_for<P...>{});
}

template <class T>
struct TemplateArguments {
  static constexpr bool known = false;
};
template <template <class...> class Tm, class... A>
struct TemplateArguments<Tm<A...>> {
  static constexpr bool known = true;
  static std::vector<const Type*> Get() { return {&DeclaredTypeOf<A>()...}; }
};

}  // namespace Detail

// The modifiers every registered descriptor takes. Inactive (doing nothing) when the type
// was registered before.
template <class Self>
class DescriptorModifiers {
 public:
  // The descriptor being registered.
  const Type& Descriptor() const { return *type_; }

  Self& Abstract() { return Flag(TypeFlags::Abstract); }
  Self& Sealed() { return Flag(TypeFlags::Sealed); }
  Self& Obsolete() { return Flag(TypeFlags::Obsolete); }
  // Not publicly visible (C# internal or private).
  Self& NonPublic() {
    if (active_) Detail::TypeWriter::RemoveFlags(*type_, TypeFlags::Public);
    return Me();
  }
  // The engine's scriptable-asset type: types deriving from it are created as engine assets.
  Self& ScriptableAssetRoot() { return Flag(TypeFlags::ScriptableAssetRoot); }

  // An attribute of the type, created from the arguments. It counts for derived types
  // unless the attribute class declares `static constexpr bool Inherited = false;`.
  template <class A, class... Args>
  Self& With(Args&&... args) {
    if (active_) {
      Detail::TypeWriter::AddAttribute(*type_, {std::make_shared<const A>(std::forward<Args>(args)...), Detail::AttributeInherited<A>()});
    }
    return Me();
  }
  template <class A>
  Self& With(std::shared_ptr<const A> attribute) {
    if (active_ && attribute) Detail::TypeWriter::AddAttribute(*type_, {std::move(attribute), Detail::AttributeInherited<A>()});
    return Me();
  }

 protected:
  DescriptorModifiers(Type* type, bool active) : type_(type), active_(active) {}
  Self& Me() { return static_cast<Self&>(*this); }
  Self& Flag(TypeFlags flag) {
    if (active_) Detail::TypeWriter::AddFlags(*type_, flag);
    return Me();
  }

  Type* type_;
  bool active_;
};

template <class T>
class TypeBuilder : public DescriptorModifiers<TypeBuilder<T>> {
  using Base_ = DescriptorModifiers<TypeBuilder<T>>;

 public:
  TypeBuilder(Type* type, bool active) : Base_(type, active) {}

  // The base class.
  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "A base must be a C++ base class");
    if (this->active_) Detail::TypeWriter::SetBase(*this->type_, Type::Of<B>(), &Detail::UpCast<T, B>);
    return *this;
  }
  // The contracts the type declares, in order.
  template <class... I>
  TypeBuilder& Implements() {
    static_assert(((std::is_base_of_v<I, T> && !std::is_same_v<I, T>) && ...), "A contract must be a C++ base class");
    if (this->active_) (Detail::TypeWriter::AddContract(*this->type_, Type::Of<I>(), &Detail::UpCast<T, I>), ...);
    return *this;
  }
  // The contracts an interface extends, in order.
  template <class... I>
  TypeBuilder& Extends() {
    return Implements<I...>();
  }
  // A constructor with parameters, for creation with arguments (ReflectionUtility::CreateInstance).
  template <class... P>
  TypeBuilder& Constructor() {
    static_assert(std::is_constructible_v<T, P...>, "No such constructor");
    if (this->active_) {
      Detail::TypeWriter::AddConstructor(*this->type_, {{&Detail::DeclaredTypeOf<std::remove_cvref_t<P>>()...}, &Detail::CreateWith<T, P...>});
    }
    return *this;
  }
};

// An open generic definition: no C++ type of its own, so its base and contracts are given
// by descriptor.
class DefinitionBuilder : public DescriptorModifiers<DefinitionBuilder> {
 public:
  DefinitionBuilder(Type* type, bool active) : DescriptorModifiers(type, active) {}
  DefinitionBuilder& Base(const Type& base) {
    if (active_) Detail::TypeWriter::SetBase(*type_, base, nullptr);
    return *this;
  }
  DefinitionBuilder& Implements(const Type& contract) {
    if (active_) Detail::TypeWriter::AddContract(*type_, contract, nullptr);
    return *this;
  }
};

class TypeRegistrar {
 public:
  explicit TypeRegistrar(Module& module) : module_(module) {}
  TypeRegistrar(const TypeRegistrar&) = delete;
  TypeRegistrar& operator=(const TypeRegistrar&) = delete;

  const std::string& ModuleName() const { return module_.Name(); }

  // A class (a C# reference type).
  template <class T>
  TypeBuilder<T> Class(std::string_view fullName) {
    return Begin<T>(fullName, TypeFlags::None);
  }
  // An interface (a service contract, a marker).
  template <class T>
  TypeBuilder<T> Interface(std::string_view fullName) {
    return Begin<T>(fullName, TypeFlags::Interface);
  }
  // A C# value type (struct).
  template <class T>
  TypeBuilder<T> Struct(std::string_view fullName) {
    static_assert(std::is_class_v<T>, "A struct is a class type");
    return Begin<T>(fullName, TypeFlags::ValueType | TypeFlags::Sealed);
  }
  // An enumeration (its value names come from System::EnumNames<E>).
  template <class E>
  TypeBuilder<E> Enum(std::string_view fullName) {
    static_assert(std::is_enum_v<E>, "Not an enumeration");
    Detail::AttachValueSupport<E>();
    return Begin<E>(fullName, TypeFlags::None);
  }
  // A type the runtime names itself (the built-in types), listed in this module.
  template <class T>
  void Add() {
    const Type& type = Type::Of<T>();
    if (type.ModuleName() != module_.Name()) {
      throw InvalidOperationException("The type " + type.FullName() + " belongs to '" + type.ModuleName() + "', not to '" +
                                      module_.Name() + "'.");
    }
    module_.Add(type);
  }

  // Open generic definitions ("Velmarin.SmartProperty`1"), listed in this module.
  DefinitionBuilder GenericClass(std::string_view fullName) { return Definition(fullName, TypeFlags::None); }
  DefinitionBuilder GenericInterface(std::string_view fullName) { return Definition(fullName, TypeFlags::Interface); }
  DefinitionBuilder GenericStruct(std::string_view fullName) {
    return Definition(fullName, TypeFlags::ValueType | TypeFlags::Sealed);
  }

  // A constructed form of a generic definition (SmartProperty<std::string> of
  // "Velmarin.SmartProperty`1"): named from the definition and the arguments
  // ("Velmarin.SmartProperty`1[[System.String, mscorlib]]"), described but not listed, as
  // a module lists only its definitions. The arguments are T's template arguments unless
  // given explicitly.
  template <class T, class... Arguments>
  TypeBuilder<T> Constructed(const Type& definition) {
    std::vector<const Type*> arguments;
    if constexpr (sizeof...(Arguments) > 0) {
      arguments = {&Detail::DeclaredTypeOf<Arguments>()...};
    } else {
      static_assert(Detail::TemplateArguments<T>::known, "Give the generic arguments explicitly");
      arguments = Detail::TemplateArguments<T>::Get();
    }
    if (!definition.IsGenericTypeDefinition() || arguments.size() != definition.GenericParameterCount()) {
      throw InvalidOperationException("The generic definition " + definition.FullName() + " does not take " +
                                      std::to_string(arguments.size()) + " arguments.");
    }
    Type& type = Detail::Mutable(Type::Of<T>());
    if (type.IsRegistered()) {
      if (type.GetGenericTypeDefinition() != &definition) Conflict(type, definition.FullName());
      RegisterFields<T>(type, false);
      RegisterMethods<T>(type, false);
      return TypeBuilder<T>(&type, false);
    }
    Detail::TypeWriter::SetConstructed(type, definition, std::move(arguments));
    Detail::TypeWriter::AddFlags(type, TypeFlags::Public | (definition.Flags() & (TypeFlags::Interface | TypeFlags::ValueType)));
    Detail::TypeWriter::MarkRegistered(type);
    RegisterFields<T>(type, true);
    RegisterMethods<T>(type, true);
    return TypeBuilder<T>(&type, true);
  }

 private:
  template <class T>
  TypeBuilder<T> Begin(std::string_view fullName, TypeFlags kind) {
    Type& type = Detail::Mutable(Type::Of<T>());
    if (type.IsRegistered()) {
      if (type.FullName() != fullName || type.ModuleName() != module_.Name()) Conflict(type, fullName);
      module_.Add(type);
      RegisterFields<T>(type, false);
      RegisterMethods<T>(type, false);
      return TypeBuilder<T>(&type, false);
    }
    Detail::TypeWriter::SetNames(type, fullName, module_.Name());
    Detail::TypeWriter::AddFlags(type, kind | TypeFlags::Public);
    Detail::TypeWriter::MarkRegistered(type);
    module_.Add(type);
    RegisterFields<T>(type, true);
    RegisterMethods<T>(type, true);
    return TypeBuilder<T>(&type, true);
  }

  DefinitionBuilder Definition(std::string_view fullName, TypeFlags kind) {
    Type& type = Detail::Mutable(Type::GenericDefinition(fullName, module_.Name()));
    const bool first = !type.IsRegistered();
    if (first) {
      Detail::TypeWriter::AddFlags(type, kind);
      Detail::TypeWriter::MarkRegistered(type);
    }
    module_.Add(type);
    return DefinitionBuilder(&type, first);
  }

  template <class T>
  static void RegisterFields(Type& type, bool record) {
    if constexpr (requires(FieldList<T>& fields) { T::VisitFields(fields); }) {
      FieldList<T> fields(type, record);
      T::VisitFields(fields);
    }
  }

  template <class T>
  static void RegisterMethods(Type& type, bool record) {
    if constexpr (requires(MethodList<T>& methods) { T::VisitMethods(methods); }) {
      MethodList<T> methods(type, record);
      T::VisitMethods(methods);
    }
  }

  [[noreturn]] void Conflict(const Type& type, std::string_view requested) const {
    throw InvalidOperationException("The type " + type.AssemblyQualifiedName() + " is already registered; it cannot also be " +
                                    std::string(requested) + " in '" + module_.Name() + "'.");
  }

  Module& module_;
};

}  // namespace System
