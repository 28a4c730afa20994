/*
 * Builds runtime type descriptors and slot operations from C++ types at compile time.
 * Type::Of<T>() at the end is the entry: on first use it hands Describe<T> to TypeWriter::Acquire,
 * and Describe picks one branch by the shape of T and fills in names, flags, generic arguments and
 * operation tables. The tables erase the static type: their functions take void* and cast it back,
 * so a caller must pair a pointer with the table of exactly that type. Slot<S> gives values,
 * shared, weak and optional holders one set of operations, which ValueView and ValueRef call
 * through StorageOps. Describing a container calls Type::Of for its element types, so descriptors
 * come into being from the inside out.
 */
#pragma once
// What the compiler knows about a C++ type, turned into its runtime descriptor: the C#
// names of the built-in types, the structure of the standard containers, and the value
// operations every descriptor carries (storage, creation, copying, element access).
//
// Included by Type.h; not meant to be included on its own.
//
//   bool "System.Boolean", char16_t "System.Char", std::int8_t "System.SByte",
//   std::uint8_t "System.Byte", std::int16_t/uint16_t "System.Int16"/"System.UInt16",
//   std::int32_t/uint32_t "System.Int32"/"System.UInt32", std::int64_t/uint64_t
//   "System.Int64"/"System.UInt64", float "System.Single", double "System.Double",
//   std::string "System.String", System::Object "System.Object"             (all "mscorlib")
//   std::vector<T>          System.Collections.Generic.List`1[[T]]
//   Velmarin::OrderedMap<V> System.Collections.Generic.Dictionary`2[[System.String],[V]]
//   std::optional<V>        System.Nullable`1[[V]] for a value type V (a nullable slot of V otherwise)
//   System::Array<T, R>     T[] (rank 1), T[,] (rank 2), ...
//   System::Event<A...>     System.Action / System.Action`N[[A...]] (delegates)
// Slots hold values inline (T), by shared reference (std::shared_ptr<T>), by weak reference
// (std::weak_ptr<T>) or as optional values; the slot's declared type is T in each case.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace Velmarin {
// A forward declaration is enough to match the map's shape below. The full definition is needed
// where dictionaryOps is instantiated for a concrete map.
template <class V>
class OrderedMap;
}  // namespace Velmarin

namespace System {

template <class... A>
class Event;
template <class T, std::size_t Rank>
class Array;
// Declared without a definition: an enum gets names by specializing it with a Values table and,
// optionally, a Flags constant. Describe reads both.
template <class E>
struct EnumNames;

// Descriptors of the runtime's own types that have no C++ counterpart.
namespace Collections {
// Empty structs that give each contract a distinct C++ type, and so a typeid and a descriptor of
// its own. No container derives from them, which is why Describe adds them with a null cast.
struct IEnumerable {};
struct IList {};
struct IDictionary {};
}  // namespace Collections

namespace Detail {

struct ValueTypeTag {};
struct EnumTag {};
struct ArrayTag {};
struct DelegateTag {};
struct OpenGenericTag {};

// ---- Built-in names

template <class T>
struct BuiltIn {
  // False sends Describe past the built-in branch to the tests on enum, container and delegate
  // shapes.
  static constexpr bool known = false;
};
// Each row specializes BuiltIn for one type and adds Public to the given flags. FLAGS is
// parenthesized so that an expression with | combines as a whole.
#define VELMARIN_BUILTIN_TYPE(T, NAME, SCALAR, FLAGS)               \
  template <>                                                         \
  struct BuiltIn<T> {                                                 \
    static constexpr bool known = true;                               \
    static constexpr std::string_view name = NAME;                    \
    static constexpr ScalarKind scalar = ScalarKind::SCALAR;          \
    static constexpr TypeFlags flags = TypeFlags::Public | (FLAGS);   \
  };
#define VELMARIN_PRIMITIVE (TypeFlags::Primitive | TypeFlags::ValueType | TypeFlags::Sealed)
// The rows name fundamental types, not the fixed-width aliases. long and long long are distinct
// types even at equal width, so each needs a row; whichever of them std::int64_t names is then
// found, and no specialization is defined twice.
VELMARIN_BUILTIN_TYPE(bool, "System.Boolean", Boolean, VELMARIN_PRIMITIVE)
VELMARIN_BUILTIN_TYPE(char16_t, "System.Char", Char, VELMARIN_PRIMITIVE)
VELMARIN_BUILTIN_TYPE(signed char, "System.SByte", SByte, VELMARIN_PRIMITIVE)
VELMARIN_BUILTIN_TYPE(unsigned char, "System.Byte", Byte, VELMARIN_PRIMITIVE)
VELMARIN_BUILTIN_TYPE(short, "System.Int16", Int16, VELMARIN_PRIMITIVE)
VELMARIN_BUILTIN_TYPE(unsigned short, "System.UInt16", UInt16, VELMARIN_PRIMITIVE)
VELMARIN_BUILTIN_TYPE(int, "System.Int32", Int32, VELMARIN_PRIMITIVE)
VELMARIN_BUILTIN_TYPE(unsigned int, "System.UInt32", UInt32, VELMARIN_PRIMITIVE)
VELMARIN_BUILTIN_TYPE(long, "System.Int64", Int64, VELMARIN_PRIMITIVE)
VELMARIN_BUILTIN_TYPE(unsigned long, "System.UInt64", UInt64, VELMARIN_PRIMITIVE)
VELMARIN_BUILTIN_TYPE(long long, "System.Int64", Int64, VELMARIN_PRIMITIVE)
VELMARIN_BUILTIN_TYPE(unsigned long long, "System.UInt64", UInt64, VELMARIN_PRIMITIVE)
VELMARIN_BUILTIN_TYPE(float, "System.Single", Single, VELMARIN_PRIMITIVE)
VELMARIN_BUILTIN_TYPE(double, "System.Double", Double, VELMARIN_PRIMITIVE)
VELMARIN_BUILTIN_TYPE(void, "System.Void", None, TypeFlags::ValueType | TypeFlags::Sealed)
VELMARIN_BUILTIN_TYPE(std::string, "System.String", String, TypeFlags::Sealed)
VELMARIN_BUILTIN_TYPE(Object, "System.Object", None, TypeFlags::None)
VELMARIN_BUILTIN_TYPE(ValueTypeTag, "System.ValueType", None, TypeFlags::Abstract)
VELMARIN_BUILTIN_TYPE(EnumTag, "System.Enum", None, TypeFlags::Abstract)
VELMARIN_BUILTIN_TYPE(ArrayTag, "System.Array", None, TypeFlags::Abstract)
VELMARIN_BUILTIN_TYPE(DelegateTag, "System.Delegate", None, TypeFlags::Abstract)
VELMARIN_BUILTIN_TYPE(Collections::IEnumerable, "System.Collections.IEnumerable", None, TypeFlags::Interface)
VELMARIN_BUILTIN_TYPE(Collections::IList, "System.Collections.IList", None, TypeFlags::Interface)
VELMARIN_BUILTIN_TYPE(Collections::IDictionary, "System.Collections.IDictionary", None, TypeFlags::Interface)
#undef VELMARIN_PRIMITIVE
#undef VELMARIN_BUILTIN_TYPE

template <class T>
constexpr ScalarKind IntegralKind() {
  // bool has to be tested first: it is unsigned and usually one byte wide, so the size test would
  // call it Byte. Other types go by sign and size; an enum over short is signed with size 2 and
  // gives Int16.
  if constexpr (std::is_same_v<T, bool>) return ScalarKind::Boolean;
  else if constexpr (std::is_signed_v<T>)
    return sizeof(T) == 1 ? ScalarKind::SByte : sizeof(T) == 2 ? ScalarKind::Int16 : sizeof(T) == 4 ? ScalarKind::Int32 : ScalarKind::Int64;
  else
    return sizeof(T) == 1 ? ScalarKind::Byte : sizeof(T) == 2 ? ScalarKind::UInt16 : sizeof(T) == 4 ? ScalarKind::UInt32 : ScalarKind::UInt64;
}

// Lets Describe accept an enum that has no name table; such an enum still gets its flags and its
// underlying kind.
template <class E>
concept EnumHasNames = requires { EnumNames<E>::Values; };

// ---- Shapes of the containers and slots

template <class T>
struct VectorShape : std::false_type {};
// Matches a vector with any allocator; only the element type matters to the descriptor.
template <class E, class A>
struct VectorShape<std::vector<E, A>> : std::true_type {
  using Element = E;
};
template <class T>
struct OptionalShape : std::false_type {};
template <class V>
struct OptionalShape<std::optional<V>> : std::true_type {
  using Value = V;
};
template <class T>
struct SharedShape : std::false_type {};
template <class T>
struct SharedShape<std::shared_ptr<T>> : std::true_type {
  using Element = T;
};
template <class T>
struct WeakShape : std::false_type {};
template <class T>
struct WeakShape<std::weak_ptr<T>> : std::true_type {
  using Element = T;
};
template <class T>
struct MapShape : std::false_type {};
template <class V>
struct MapShape<Velmarin::OrderedMap<V>> : std::true_type {
  using Value = V;
};
template <class T>
struct ArrayShape : std::false_type {};
template <class E, std::size_t R>
struct ArrayShape<Array<E, R>> : std::true_type {
  using Element = E;
  static constexpr std::size_t rank = R;
};
template <class T>
struct EventShape : std::false_type {};
template <class... A>
struct EventShape<Event<A...>> : std::true_type {};
template <class T>
struct FunctionShape : std::false_type {};
template <class S>
struct FunctionShape<std::function<S>> : std::true_type {};

// ---- Slots

template <class S>
struct Slot;

// One constant table per slot type, passed around by address. The initializers are positional, so
// their order has to follow the members of StorageOps.
template <class S>
inline constexpr StorageOps storageOps = {
    Slot<S>::kind, &Slot<S>::Declared, &Slot<S>::IsNull, &Slot<S>::Reset, &Slot<S>::Get, &Slot<S>::Emplace, &Slot<S>::Store,
};

// The complete object of a referenced value and its exact type.
template <class T>
void* CompleteObject(T* object, const Type** exact) {
  // Null comes back with a null type, so callers can test either one.
  if (!object) {
    *exact = nullptr;
    return nullptr;
  }
  // For a polymorphic type the dynamic type and the start of the most derived object are taken
  // together. A shared_ptr<Base> that holds a Derived yields Derived's descriptor and the address
  // of the whole Derived; pairing that descriptor with the Base address would break later casts
  // and field offsets.
  if constexpr (std::is_polymorphic_v<T>) {
    *exact = &Type::Of(typeid(*object));
    return const_cast<void*>(dynamic_cast<const void*>(object));
  } else {
    *exact = &Type::Of<std::remove_cv_t<T>>();
    // Without virtual functions the dynamic type cannot be found, so the static type is taken as
    // exact.
    return const_cast<void*>(static_cast<const void*>(object));
  }
}

// A value held in place.
template <class S>
struct Slot {
  // This primary template serves every slot type that the shared, weak and optional
  // specializations below do not take.
  static constexpr StorageKind kind = StorageKind::Inline;
  static const Type& Declared() { return Type::Of<S>(); }
  static bool IsNull(const void*) { return false; }
  static void Reset(void* slot) {
    // Null has no inline form, so resetting writes a default value: an int becomes 0. A type that
    // cannot be default constructed or move assigned keeps its old value.
    if constexpr (std::is_default_constructible_v<S> && std::is_move_assignable_v<S>) *static_cast<S*>(slot) = S{};
  }
  static void* Get(void* slot, const Type** exact) {
    *exact = &Type::Of<S>();
    return slot;
  }
  // The value exists as long as the slot does, so nothing has to be created and any type
  // qualifies.
  static void* Emplace(void* slot) { return slot; }
  // Copies the object's value into the slot and shares nothing with the source. The types must be
  // identical, not merely related, because assigning from a derived object would slice it. Returns
  // false, with the slot unchanged, on null or another type.
  static bool Store(void* slot, const std::shared_ptr<void>& object, const Type& exactType) {
    if constexpr (std::is_copy_assignable_v<S>) {
      if (!object || &exactType != &Type::Of<S>()) return false;
      *static_cast<S*>(slot) = *static_cast<const S*>(object.get());
      return true;
    } else {
      return false;
    }
  }
};

// A slot that shares ownership of its object, or is empty. const on the target is dropped for the
// descriptor, so shared_ptr<const T> and shared_ptr<T> declare the same type.
template <class T>
struct Slot<std::shared_ptr<T>> {
  using Pointer = std::shared_ptr<T>;
  using Target = std::remove_cv_t<T>;
  static constexpr StorageKind kind = StorageKind::Shared;
  static const Type& Declared() { return Type::Of<Target>(); }
  static bool IsNull(const void* slot) { return !*static_cast<const Pointer*>(slot); }
  static void Reset(void* slot) { static_cast<Pointer*>(slot)->reset(); }
  static void* Get(void* slot, const Type** exact) { return CompleteObject(static_cast<Pointer*>(slot)->get(), exact); }
  // Creates nothing: an empty slot yields null. ValueRef::Emplace sees that null, creates an
  // object of the declared type and puts it in through Store.
  static void* Emplace(void* slot) {
    const Type* exact = nullptr;
    return Get(slot, &exact);
  }
  // Accepts any object that CastTo can convert to the slot's type. The pointer stored is the
  // converted part, while ownership stays with the whole object. If the target is a second base 16
  // bytes into the object, the slot points at offset 16, yet the last release still destroys the
  // complete object.
  static bool Store(void* slot, const std::shared_ptr<void>& object, const Type& exactType) {
    // Null is refused here; callers empty a slot through Reset.
    if (!object) return false;
    void* part = exactType.CastTo(object.get(), Type::Of<Target>());
    if (!part) return false;
    *static_cast<Pointer*>(slot) = Pointer(object, static_cast<Target*>(part));
    return true;
  }
};

// A slot that refers to an object without owning it. It can turn null between two calls, when the
// last owner lets go.
template <class T>
struct Slot<std::weak_ptr<T>> {
  using Pointer = std::weak_ptr<T>;
  using Target = std::remove_cv_t<T>;
  static constexpr StorageKind kind = StorageKind::Weak;
  static const Type& Declared() { return Type::Of<Target>(); }
  // A slot that was never set and one whose object is gone both count as null.
  static bool IsNull(const void* slot) { return static_cast<const Pointer*>(slot)->expired(); }
  static void Reset(void* slot) { static_cast<Pointer*>(slot)->reset(); }
  // The object stays alive through its owners; a view of it is for immediate use.
  static void* Get(void* slot, const Type** exact) { return CompleteObject(static_cast<Pointer*>(slot)->lock().get(), exact); }
  static void* Emplace(void* slot) {
    const Type* exact = nullptr;
    return Get(slot, &exact);
  }
  // The cast and the aliasing pointer work as in the shared slot, but the slot adds no owner: the
  // object lasts only while someone else holds it.
  static bool Store(void* slot, const std::shared_ptr<void>& object, const Type& exactType) {
    if (!object) return false;
    void* part = exactType.CastTo(object.get(), Type::Of<Target>());
    if (!part) return false;
    *static_cast<Pointer*>(slot) = std::shared_ptr<T>(object, static_cast<Target*>(part));
    return true;
  }
};

// A slot that stores its value in place and can be empty.
template <class V>
struct Slot<std::optional<V>> {
  using Value = std::optional<V>;
  static constexpr StorageKind kind = StorageKind::Optional;
  // A value type is wrapped by System.Nullable`1; a reference type is simply nullable.
  static const Type& Declared() {
    // optional<int> declares Nullable`1 of System.Int32, because Int32 carries the ValueType flag.
    // optional<std::string> declares plain System.String, which lacks that flag.
    const Type& value = Type::Of<V>();
    return value.IsValueType() ? Type::Of<Value>() : value;
  }
  static bool IsNull(const void* slot) { return !static_cast<const Value*>(slot)->has_value(); }
  static void Reset(void* slot) { static_cast<Value*>(slot)->reset(); }
  // The exact type is that of the value inside, not the Nullable`1 wrapper, so a filled
  // optional<int> reads as an Int32.
  static void* Get(void* slot, const Type** exact) {
    auto& value = *static_cast<Value*>(slot);
    *exact = value ? &Type::Of<V>() : nullptr;
    return value ? static_cast<void*>(&*value) : nullptr;
  }
  // Fills an empty slot with a default value and leaves a present value as it is. If V has no
  // default constructor, an empty slot stays empty and null is returned.
  static void* Emplace(void* slot) {
    auto& value = *static_cast<Value*>(slot);
    if constexpr (std::is_default_constructible_v<V>) {
      if (!value) value.emplace();
    }
    return value ? static_cast<void*>(&*value) : nullptr;
  }
  // Takes exactly V by copy, with the same identity test as the inline slot. Null returns false
  // instead of emptying the slot.
  static bool Store(void* slot, const std::shared_ptr<void>& object, const Type& exactType) {
    if constexpr (std::is_copy_constructible_v<V>) {
      if (!object || &exactType != &Type::Of<V>()) return false;
      *static_cast<Value*>(slot) = *static_cast<const V*>(object.get());
      return true;
    } else {
      return false;
    }
  }
};

// The declared type of a slot type.
template <class S>
const Type& DeclaredTypeOf() {
  return Slot<S>::Declared();
}

// ---- Element access

template <class L>
struct ListAccess {
  using Element = typename VectorShape<L>::Element;
  static std::size_t Count(const void* list) { return static_cast<const L*>(list)->size(); }
  // The index is not checked here; ValueView::Element compares it with Count first.
  static void* At(void* list, std::size_t index) { return &(*static_cast<L*>(list))[index]; }
  // Adds a default element and returns its address. Growing may move the whole buffer, so
  // addresses obtained earlier from At or Append must not be used afterwards.
  static void* Append(void* list) { return &static_cast<L*>(list)->emplace_back(); }
  static void Clear(void* list) { static_cast<L*>(list)->clear(); }
};
// The element table comes first, so a caller can wrap an address from At or Append in a view of
// the right slot type.
template <class L>
inline constexpr ListOps listOps = {
    &storageOps<typename ListAccess<L>::Element>, &ListAccess<L>::Count, &ListAccess<L>::At, &ListAccess<L>::Append,
    &ListAccess<L>::Clear,
};

template <class M>
struct MapAccess {
  using Value = typename MapShape<M>::Value;
  static std::size_t Count(const void* map) { return static_cast<const M*>(map)->size(); }
  // Positions count from begin(), whose iterator has to support adding an offset. As in ValueAt
  // below, the caller checks the index.
  static const void* KeyAt(const void* map, std::size_t index) {
    return &(static_cast<const M*>(map)->begin() + static_cast<std::ptrdiff_t>(index))->first;
  }
  static void* ValueAt(void* map, std::size_t index) {
    return &(static_cast<M*>(map)->begin() + static_cast<std::ptrdiff_t>(index))->second;
  }
  // The key must point to a std::string. The map gets an empty value first, and the entry is then
  // looked up again because Add reports only success or failure. If the map refuses the key, the
  // result is null and no existing entry is exposed.
  static void* Add(void* map, const void* key) {
    auto& m = *static_cast<M*>(map);
    const auto& text = *static_cast<const std::string*>(key);
    if (!m.Add(text, Value{})) return nullptr;
    return m.Find(text);
  }
  static void Clear(void* map) { static_cast<M*>(map)->Clear(); }
};
template <class M>
inline constexpr DictionaryOps dictionaryOps = {
    &storageOps<std::string>, &storageOps<typename MapAccess<M>::Value>, &MapAccess<M>::Count, &MapAccess<M>::KeyAt,
    &MapAccess<M>::ValueAt, &MapAccess<M>::Add, &MapAccess<M>::Clear,
};

template <class A>
struct ArrayAccess {
  using Element = typename ArrayShape<A>::Element;
  static std::size_t Length(const void* array, std::size_t dimension) { return static_cast<const A*>(array)->GetLength(dimension); }
  static std::size_t Count(const void* array) { return static_cast<const A*>(array)->Length(); }
  // The index is flat, running over the elements of every dimension from Data(), whatever the
  // rank.
  static void* At(void* array, std::size_t index) { return static_cast<A*>(array)->Data() + index; }
  // Takes one length per dimension; ValueRef::Resize checks that their number equals the rank.
  static void Resize(void* array, std::span<const std::size_t> lengths) { static_cast<A*>(array)->Resize(lengths); }
};
template <class A>
inline constexpr ArrayOps arrayOps = {
    &storageOps<typename ArrayAccess<A>::Element>, ArrayShape<A>::rank, &ArrayAccess<A>::Length, &ArrayAccess<A>::Count,
    &ArrayAccess<A>::At, &ArrayAccess<A>::Resize,
};

// ---- Describing

template <class T>
std::shared_ptr<void> MakeDefault() {
  // Converting to shared_ptr<void> keeps the deleter of T, so the object is destroyed properly
  // although its type is erased.
  return std::make_shared<T>();
}
// Both pointers must address a T; nothing here can verify that.
template <class T>
void CopyAssign(void* target, const void* source) {
  *static_cast<T*>(target) = *static_cast<const T*>(source);
}
template <class T>
void* ToObject(void* object) {
  // The two casts are both needed. The address is first read back as a T*, and only then can the
  // compiler apply the offset of the Object base, which may not be zero.
  return static_cast<Object*>(static_cast<T*>(object));
}

// The one writer of descriptors: the traits below, the registrar and the field lists.
struct TypeWriter {
  // The descriptor of a C++ type, with the traits applied once.
  static Type& Acquire(const std::type_info& info, void (*describe)(Type&));
  static void SetNames(Type& type, std::string_view fullName, std::string_view moduleName);
  // Makes the type a constructed generic of `definition` with the given arguments.
  static void SetConstructed(Type& type, const Type& definition, std::vector<const Type*> arguments);
  static void SetArray(Type& type, const Type& element, std::size_t rank);
  // A null cast records that the type fulfils the contract without there being a C++ base to
  // convert the pointer to, as with the list and dictionary interfaces.
  static void AddContract(Type& type, const Type& contract, void* (*cast)(void*)) { type.contracts_.push_back({&contract, cast}); }
  static void SetBase(Type& type, const Type& base, void* (*cast)(void*)) { type.base_ = {&base, cast}; }
  static void AddFlags(Type& type, TypeFlags flags) { type.flags_ = type.flags_ | flags; }
  static void RemoveFlags(Type& type, TypeFlags flags) { type.flags_ = type.flags_ & ~flags; }
  static void SetEnumBox(Type& type, Boxed (*box)(std::int64_t)) { type.enumBox_ = box; }
  static bool HasEnumBox(const Type& type) { return type.enumBox_ != nullptr; }
  static void AddAttribute(Type& type, DeclaredAttribute attribute) { type.attributes_.push_back(std::move(attribute)); }
  static void AddConstructor(Type& type, ConstructorInfo constructor) { type.constructors_.push_back(std::move(constructor)); }
  static FieldInfo& AddField(Type& type, std::unique_ptr<FieldInfo> field);
  static void MarkRegistered(Type& type) { type.registered_ = true; }

  // First records what any object type can do (storage, creation, copying, the way to Object),
  // then takes the first matching branch for identity. A class that matches no branch gets no name
  // here.
  template <class T>
  static void Describe(Type& t) {
    // Shared and weak pointers are ways of holding a type, so they get no operations of their own.
    // void is no object type and gets only its built-in row.
    if constexpr (std::is_object_v<T> && !SharedShape<T>::value && !WeakShape<T>::value) {
      // An abstract class cannot be held by value, so its inline storage stays null;
      // ValueView::OfObject returns an empty view in that case.
      if constexpr (!std::is_abstract_v<T>) t.inlineStorage_ = &storageOps<T>;
      if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) t.factory_ = &MakeDefault<T>;
      if constexpr (std::is_copy_assignable_v<T>) t.copy_ = &CopyAssign<T>;
      if constexpr (std::is_class_v<T>) {
        if constexpr (std::is_base_of_v<Object, T>) t.objectCast_ = &ToObject<T>;
        if constexpr (std::is_abstract_v<T>) AddFlags(t, TypeFlags::Abstract);
        if constexpr (std::is_final_v<T>) AddFlags(t, TypeFlags::Sealed);
      }
    }
    if constexpr (BuiltIn<T>::known) {
      SetNames(t, BuiltIn<T>::name, "mscorlib");
      AddFlags(t, BuiltIn<T>::flags);
      t.scalar_ = BuiltIn<T>::scalar;
    } else if constexpr (std::is_enum_v<T>) {
      AddFlags(t, TypeFlags::Enum | TypeFlags::ValueType | TypeFlags::Sealed);
      t.scalar_ = ScalarKind::Enum;
      t.enumUnderlying_ = IntegralKind<std::underlying_type_t<T>>();
      if constexpr (EnumHasNames<T>) {
        // Every value is widened to 64 signed bits. An unsigned 64-bit value from 2^63 up is kept
        // as the negative number with the same bits.
        for (const auto& [value, name] : EnumNames<T>::Values) t.enumValues_.emplace_back(static_cast<std::int64_t>(value), name);
        // Flags may be missing or false; only a true constant marks the enum as a flags enum.
        if constexpr (requires { EnumNames<T>::Flags; }) {
          if (EnumNames<T>::Flags) AddFlags(t, TypeFlags::FlagsEnum);
        }
      }
    } else if constexpr (VectorShape<T>::value) {
      using E = typename VectorShape<T>::Element;
      static_assert(!std::is_same_v<E, bool>, "std::vector<bool> has no addressable elements; use System::Array<bool>");
      // The argument is the declared type of the element slot, so std::vector<std::shared_ptr<T>>
      // is described as a List`1 of T, with the pointer left out.
      SetConstructed(t, Type::GenericDefinition("System.Collections.Generic.List`1", "mscorlib"), {&DeclaredTypeOf<E>()});
      AddFlags(t, TypeFlags::Public);
      AddContract(t, Type::Of<Collections::IList>(), nullptr);
      AddContract(t, Type::Of<Collections::IEnumerable>(), nullptr);
      t.list_ = &listOps<T>;
    } else if constexpr (MapShape<T>::value) {
      using V = typename MapShape<T>::Value;
      SetConstructed(t, Type::GenericDefinition("System.Collections.Generic.Dictionary`2", "mscorlib"),
                     {&Type::Of<std::string>(), &DeclaredTypeOf<V>()});
      AddFlags(t, TypeFlags::Public);
      AddContract(t, Type::Of<Collections::IDictionary>(), nullptr);
      AddContract(t, Type::Of<Collections::IEnumerable>(), nullptr);
      t.dictionary_ = &dictionaryOps<T>;
    } else if constexpr (OptionalShape<T>::value) {
      using V = typename OptionalShape<T>::Value;
      SetConstructed(t, Type::GenericDefinition("System.Nullable`1", "mscorlib"), {&Type::Of<V>()});
      AddFlags(t, TypeFlags::Public | TypeFlags::ValueType | TypeFlags::Sealed);
      // ValueTypeOf in Value.cpp follows this link to convert a scalar to the wrapped type instead
      // of to Nullable`1.
      t.nullableUnderlying_ = &Type::Of<V>();
    } else if constexpr (ArrayShape<T>::value) {
      using E = typename ArrayShape<T>::Element;
      SetArray(t, DeclaredTypeOf<E>(), ArrayShape<T>::rank);
      AddFlags(t, TypeFlags::Public);
      AddContract(t, Type::Of<Collections::IList>(), nullptr);
      AddContract(t, Type::Of<Collections::IEnumerable>(), nullptr);
      t.array_ = &arrayOps<T>;
    } else if constexpr (EventShape<T>::value) {
      // The null pointer only lets overload deduction recover the argument types; it is not
      // dereferenced.
      DescribeEvent(t, static_cast<T*>(nullptr));
    } else if constexpr (FunctionShape<T>::value) {
      // A std::function is flagged as a sealed delegate but gets neither a name nor the Public
      // flag.
      AddFlags(t, TypeFlags::Delegate | TypeFlags::Sealed);
    }
  }

  template <class... A>
  static void DescribeEvent(Type& t, Event<A...>*) {
    AddFlags(t, TypeFlags::Delegate | TypeFlags::Sealed | TypeFlags::Public);
    if constexpr (sizeof...(A) == 0) {
      SetNames(t, "System.Action", "mscorlib");
    } else {
      // Event<int, const std::string&> builds the name System.Action`2 and the arguments
      // System.Int32 and System.String; references and const are stripped from each argument.
      std::string definition = "System.Action`" + std::to_string(sizeof...(A));
      SetConstructed(t, Type::GenericDefinition(definition, "mscorlib"), {&Type::Of<std::remove_cvref_t<A>>()...});
    }
  }
};

}  // namespace Detail

// Qualified types forward to the bare type, so const int& and int share one descriptor. The
// function-local static runs Acquire once per type, even when threads race to it. The slots above
// compare descriptors by address, so a type must keep a single descriptor.
template <class T>
const Type& Type::Of() {
  using U = std::remove_cvref_t<T>;
  if constexpr (!std::is_same_v<T, U>) {
    return Of<U>();
  } else {
    static const Type& type = Detail::TypeWriter::Acquire(typeid(U), &Detail::TypeWriter::Describe<U>);
    return type;
  }
}

}  // namespace System
