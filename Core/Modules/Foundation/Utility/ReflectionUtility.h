#pragma once
// The SDK's registry of the program's types. Configuration, type tags and service
// declarations name types by text; the registry turns such names into types (also names a
// type had before, `FormerlyKnownAsAttribute`), creates instances by type or name, lists the
// types that derive from or implement a given type (service discovery, providers,
// selectors), and answers the serializer's structural questions.
//
// It answers from the descriptors of the loaded modules (System::TypeRegistry) that are not
// ignored (ReflectionUtilityIgnoredAssemblies), in module load order and, within a module,
// in its registration order: that order is the order of GetAllTypes and GetInheritingTypes.
// The type cache and the former-name map are built on first use and kept; the first use is
// the core's start on the main thread.
//
// Names: the full name ("Velmarin.Foo"), the assembly-qualified name ("Velmarin.Foo,
// Velmarin.Core", optionally with version, culture and key parts) and the reduced name
// (StripAssemblyFullyQualifiedTypeName); generic names in the runtime's form
// ("System.Collections.Generic.List`1[[Velmarin.Foo, Velmarin.Core]], mscorlib").

#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Platform/Runtime/Boxed.h"
#include "Platform/Runtime/FieldInfo.h"
#include "Platform/Runtime/Instance.h"
#include "Platform/Runtime/Type.h"
#include "Platform/Runtime/TypeRegistry.h"

namespace Velmarin::Utility {

class ReflectionUtility {
 public:
  ReflectionUtility() = delete;

  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  // Previous name -> reduced assembly-qualified name of the type that now bears it.
  using FormerNamesMap = std::unordered_map<std::string, std::string, TextHash, std::equal_to<>>;

  // The types that derive from or implement a base type, evaluated lazily in candidate order.
  class InheritingTypes {
   public:
    class iterator {
     public:
      using iterator_category = std::input_iterator_tag;
      using value_type = const System::Type*;
      using difference_type = std::ptrdiff_t;
      using pointer = const value_type*;
      using reference = const value_type&;

      iterator() = default;
      reference operator*() const { return *current_; }
      iterator& operator++() {
        ++current_;
        Skip();
        return *this;
      }
      iterator operator++(int) {
        iterator before = *this;
        ++*this;
        return before;
      }
      bool operator==(const iterator& other) const { return current_ == other.current_; }

     private:
      friend class InheritingTypes;
      iterator(const InheritingTypes* owner, const System::Type* const* current, const System::Type* const* end)
          : owner_(owner), current_(current), end_(end) {
        Skip();
      }
      void Skip() {
        while (current_ != end_ && !owner_->Accepts(**current_)) ++current_;
      }
      const InheritingTypes* owner_ = nullptr;
      const System::Type* const* current_ = nullptr;
      const System::Type* const* end_ = nullptr;
    };

    iterator begin() const { return iterator(this, candidates_.data(), candidates_.data() + candidates_.size()); }
    iterator end() const {
      const auto* last = candidates_.data() + candidates_.size();
      return iterator(this, last, last);
    }
    std::vector<const System::Type*> ToVector() const { return {begin(), end()}; }

   private:
    friend class ReflectionUtility;
    bool Accepts(const System::Type& candidate) const;

    std::span<const System::Type* const> candidates_;
    const System::Type* baseType_ = nullptr;
    bool includeAbstract_ = false;
    bool includeInterfaces_ = false;
    bool includeBaseType_ = false;
    std::vector<const System::Type*> excludingDerivingFrom_;
  };

  // ---- The cache

  // Builds the type cache unless it exists.
  static void CacheTypes();
  // Every cached type, in cache order.
  static std::span<const System::Type* const> GetAllTypes();

  // ---- Names

  // The cached type of that full name, else the platform's lookup of the name (which also
  // takes assembly-qualified names); null when neither finds one.
  static const System::Type* GetType(std::string_view fullName);
  static bool TryGetType(std::string_view fullName, const System::Type*& type);
  // Resolution that also knows former names and rebuilds generic types around renamed
  // arguments. Null when nothing is found (callers report it).
  static const System::Type* GetTypeIncludingFormerNames(std::string_view typeName);
  // The name without version, culture and public-key-token parts, anywhere in the text.
  static std::string StripAssemblyFullyQualifiedTypeName(std::string_view typeName);

  static const FormerNamesMap& FormerTypeNamesMap();
  // Adds previousName -> the reduced name of the type (or of the given name). An existing
  // previous name is an ArgumentException.
  static void AddFormerTypeName(const System::Type& type, std::string_view previousName);
  static void AddFormerTypeName(std::string_view currentTypeName, std::string_view previousName);

  // ---- Creation

  // CreateInstance(GetTypeIncludingFormerNames(typeFullName), arguments).
  static System::Instance CreateInstance(std::string_view typeFullName, std::span<const System::Boxed> arguments = {});
  // None for no type; for an engine scriptable-asset type a new asset of the type (the
  // arguments are not used); otherwise a new instance through the constructor that matches
  // the arguments. A type without such a constructor is a System::MissingMethodException.
  static System::Instance CreateInstance(const System::Type* type, std::span<const System::Boxed> arguments = {});
  template <class T>
  static std::shared_ptr<T> CreateInstance(std::span<const System::Boxed> arguments = {}) {
    return CreateInstance(&System::Type::Of<T>(), arguments).template As<T>();
  }

  // Creation of a type named by data (configuration, type tags): the type is checked on its
  // descriptor before anything is constructed. A type that is neither `expected` nor
  // derives from or implements it is not created: an error is logged and none returned.
  // None, without a message, for no type.
  static System::Instance CreateInstanceOf(const System::Type& expected, const System::Type* type,
                                           std::span<const System::Boxed> arguments = {});
  static System::Instance CreateInstanceOf(const System::Type& expected, std::string_view typeName,
                                           std::span<const System::Boxed> arguments = {});
  template <class T>
  static std::shared_ptr<T> CreateInstanceOf(const System::Type* type, std::span<const System::Boxed> arguments = {}) {
    return CreateInstanceOf(System::Type::Of<T>(), type, arguments).template As<T>();
  }
  template <class T>
  static std::shared_ptr<T> CreateInstanceOf(std::string_view typeName, std::span<const System::Boxed> arguments = {}) {
    return CreateInstanceOf(System::Type::Of<T>(), typeName, arguments).template As<T>();
  }

  // None for no type and for reference types; a value type's default instance. Failures
  // are ArgumentExceptions raised to the caller.
  static System::Instance GetDefaultValue(const System::Type* type);

  // ---- Structure

  // An array type, or a generic type that implements the list contract.
  static bool IsListOrArray(const System::Type* type);
  // A generic type that implements the dictionary contract.
  static bool IsDictionary(const System::Type* type);
  // An array's element type, else the first generic argument (null for an open definition).
  // A type that is neither list nor array is an ArgumentException.
  static const System::Type* GetArrayTypeElementType(const System::Type* type);

  // The types of the cache (or of `customAssembly`) that derive from or implement
  // `baseType`, leaving out abstract types unless `includeAbstract`, interfaces unless
  // `includeInterfaces` (interfaces count as abstract too), `baseType` itself unless
  // `includeBaseType`, and every type that is, derives from or implements one of
  // `excludingDerivingFrom`.
  static InheritingTypes GetInheritingTypes(const System::Type& baseType, bool includeAbstract = false,
                                            bool includeInterfaces = false, const System::Module* customAssembly = nullptr,
                                            std::vector<const System::Type*> excludingDerivingFrom = {},
                                            bool includeBaseType = false);
  template <class T>
  static InheritingTypes GetInheritingTypes(bool includeAbstract = false, bool includeInterfaces = false) {
    return GetInheritingTypes(System::Type::Of<T>(), includeAbstract, includeInterfaces);
  }
  // Assignability; for a generic class (typically an open definition) also any base class
  // built from it.
  static bool InheritsOrImplements(const System::Type& checkedType, const System::Type& baseType);
  // The instance fields of the type (in declaration order), then those of its base type,
  // recursively; empty for none.
  static std::vector<const System::FieldInfo*> GetAllFieldsForType(const System::Type* type);

  // ---- The registry answered from

  // Answers from this registry from now on, with caches built anew (tests). The registry
  // must outlive its use.
  static void UseRegistry(const System::TypeRegistry& registry);
  // Back to the program's registry (System::TypeRegistry::Program()).
  static void UseProgramRegistry();

 private:
  static bool TryGetFormerType(std::string_view fullTypeName, std::string_view assemblyName, const System::Type*& type);
  static std::string CreateGenericTypeName(std::string_view strippedTypeNameWithAssembly, std::string_view genericTypeArguments);
  static const System::Type* TryMappingGenericType(std::string_view strippedTypeNameWithAssembly,
                                                   std::string_view genericTypeArguments);
  static std::vector<std::string> ParseGenericArguments(std::string_view genericArguments);
};

}  // namespace Velmarin::Utility
