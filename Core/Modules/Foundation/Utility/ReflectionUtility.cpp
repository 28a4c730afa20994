/*
 * Resolves type names given as text to runtime type descriptors, then creates instances and
 * answers structural questions from them. One process-wide state holds two caches, the type list
 * with its name index and the map of former names; each is built on first use under one mutex, the
 * second from the first. A name goes to the cache or the platform, then to the former names. A
 * generic name may be taken apart, its arguments resolved through the same entry point, and the
 * rebuilt name resolved again; a per-thread list of names in progress ends that recursion.
 */
#include "Core/Modules/Foundation/Utility/ReflectionUtility.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "Core/Modules/Foundation/Diagnostics/Exceptions.h"
#include "Core/Modules/Foundation/FormerlyKnownAsAttribute.h"
#include "Core/Modules/Foundation/Utility/ReflectionUtilityIgnoredAssemblies.h"
#include "Core/Modules/Logger/Log.h"
#include "Platform/Runtime/Activator.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Format.h"

namespace Velmarin::Utility {

using System::Type;

namespace {

using TypeMap = std::unordered_map<std::string, const Type*, ReflectionUtility::TextHash, std::equal_to<>>;

// The registry's caches. Built once under the lock; read without it afterwards.
struct State {
  // Held while either cache is built and while Reset clears them. It is not recursive, so code
  // that holds it must not call CacheTypes or GetAllTypes.
  std::mutex mutex;
  const System::TypeRegistry* registry = nullptr;  // none: the program's
  // Becomes true only after `types` and `byName` are filled; the release store and acquire load in
  // CacheTypes make their contents visible to a thread that sees true.
  std::atomic<bool> cached{false};
  std::vector<const Type*> types;
  TypeMap byName;
  // Null until the map is complete, then points into `formerNamesStorage`, which owns it. The
  // separate atomic pointer lets readers test and fetch the map without the lock.
  std::atomic<ReflectionUtility::FormerNamesMap*> formerNames{nullptr};
  std::unique_ptr<ReflectionUtility::FormerNamesMap> formerNamesStorage;
};

State& Current() {
  static State state;
  return state;
}

// Empties both caches so that the next lookup rebuilds them from the given registry. Spans from
// GetAllTypes and references from FormerTypeNamesMap obtained earlier are invalid afterwards.
void Reset(State& state, const System::TypeRegistry* registry) {
  std::lock_guard lock(state.mutex);
  state.registry = registry;
  state.cached = false;
  state.types.clear();
  state.byName.clear();
  state.formerNames = nullptr;
  state.formerNamesStorage.reset();
}

// The result is a view into `text`, so it lives no longer than the text does. Text made up of
// blanks alone gives an empty view.
std::string_view Trim(std::string_view text) {
  constexpr std::string_view blanks = " \t\r\n\f\v";
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  // The size test comes first because the subtraction is unsigned and would wrap for a suffix
  // longer than the text.
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// ---- The reduction pattern ", ((Culture|PublicKeyToken)=\w*)|(, Version=\d+.\d+.\d+.\d+)"

bool IsWordChar(unsigned char c) {
  // Letters, digits and '_'; bytes of non-ASCII characters count as letters.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c >= 0x80;
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// ", Culture=\w*" or ", PublicKeyToken=\w*" at `at`: the end of the match, or npos.
std::size_t MatchKeyPart(std::string_view text, std::size_t at) {
  for (std::string_view head : {std::string_view(", Culture="), std::string_view(", PublicKeyToken=")}) {
    // substr clamps at the end of the text, so a head that is cut off simply compares unequal.
    // `at` must not exceed the text size, or substr throws.
    if (text.substr(at, head.size()) == head) {
      std::size_t end = at + head.size();
      while (end < text.size() && IsWordChar(static_cast<unsigned char>(text[end]))) ++end;
      // The value may be empty, as \w* allows. For ", Culture=neutral, PublicKeyToken=null" at 0
      // the head takes 10 characters and "neutral" 7, so the result is 17, the position of the
      // next comma.
      return end;
    }
  }
  return std::string_view::npos;
}

// `groups` digit runs separated by single characters other than a line break ("\d+.\d+...",
// greedy with backtracking, as the pattern matches): the end of the match, or npos.
std::size_t MatchVersionDigits(std::string_view text, std::size_t at, int groups) {
  std::size_t digits = 0;
  while (at + digits < text.size() && IsDigit(text[at + digits])) ++digits;
  if (digits == 0) return std::string_view::npos;
  // Nothing follows the last group, so it takes the whole run and needs no backtracking.
  if (groups == 1) return at + digits;
  // Tries the longest run first and gives back one digit at a time until the remaining groups fit.
  for (std::size_t length = digits; length >= 1; --length) {
    const std::size_t separator = at + length;
    if (separator < text.size() && text[separator] != '\n') {
      const std::size_t end = MatchVersionDigits(text, separator + 1, groups - 1);
      if (end != std::string_view::npos) return end;
    }
  }
  return std::string_view::npos;
}

std::size_t MatchVersionPart(std::string_view text, std::size_t at) {
  constexpr std::string_view head = ", Version=";
  if (text.substr(at, head.size()) != head) return std::string_view::npos;
  return MatchVersionDigits(text, at + head.size(), 4);
}

// The pattern "`.+" removed: from a backtick that has a character after it, to the end of
// its line. `removed` receives what was taken out.
std::string StripGenericPart(std::string_view name, std::string* removed) {
  std::string out;
  out.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '`' && i + 1 < name.size() && name[i + 1] != '\n') {
      std::size_t end = name.find('\n', i + 1);
      if (end == std::string_view::npos) end = name.size();
      if (removed) removed->append(name.substr(i, end - i));
      // Stops one short of `end` because the loop's increment then lands on the line break, which
      // is kept in the output.
      i = end - 1;
      continue;
    }
    out += name[i];
  }
  return out;
}

// Names being resolved on this thread (each viewed in the frame that resolves it): a
// rebuilt generic name that comes back to one of them has no other answer, and resolving it
// again would never end.
thread_local std::vector<std::string_view> resolving;

// Removes the name in the destructor so that it also leaves the list when resolution throws.
// Copying is disabled because a copy would pop a second entry.
struct ResolvingScope {
  explicit ResolvingScope(std::string_view name) { resolving.push_back(name); }
  ~ResolvingScope() { resolving.pop_back(); }
  ResolvingScope(const ResolvingScope&) = delete;
  ResolvingScope& operator=(const ResolvingScope&) = delete;
};

}  // namespace

// ---- The cache

void ReflectionUtility::CacheTypes() {
  State& state = Current();
  if (state.cached.load(std::memory_order_acquire)) return;
  std::lock_guard lock(state.mutex);
  // Another thread may have built the cache while this one waited for the lock.
  if (state.cached.load(std::memory_order_relaxed)) return;
  const System::TypeRegistry& registry = state.registry ? *state.registry : System::TypeRegistry::Program();
  for (const System::Module& module : registry.Modules()) {
    if (ReflectionUtilityIgnoredAssemblies::IsIgnored(module.Name())) continue;
    // A module that failed to load is reported and left out; the remaining modules are still
    // cached.
    if (!module.LoadError().empty()) {
      Log::ErrorFormat("Types of module '{0}' cannot be listed: {1}", module.Name(), module.LoadError());
      continue;
    }
    for (const Type* type : module.GetTypes()) {
      // A type without a full name could not be found by name, so it enters neither the index nor
      // the list.
      if (type->FullName().empty()) continue;
      // The first module that declares a full name keeps it.
      if (state.byName.emplace(type->FullName(), type).second) state.types.push_back(type);
    }
  }
  // Must stay the last step: once the flag is set, other threads read the containers without the
  // lock.
  state.cached.store(true, std::memory_order_release);
}

std::span<const Type* const> ReflectionUtility::GetAllTypes() {
  CacheTypes();
  // A view of the cached vector, not a copy; it holds until the registry is switched.
  return Current().types;
}

// ---- Names

const Type* ReflectionUtility::GetType(std::string_view fullName) {
  CacheTypes();
  const auto& byName = Current().byName;
  // The map's transparent hash and comparison allow the search by string_view without building a
  // string.
  if (auto it = byName.find(fullName); it != byName.end()) return it->second;
  return Type::GetType(fullName);
}

bool ReflectionUtility::TryGetType(std::string_view fullName, const Type*& type) {
  type = GetType(fullName);
  return type != nullptr;
}

std::string ReflectionUtility::StripAssemblyFullyQualifiedTypeName(std::string_view typeName) {
  std::string out;
  out.reserve(typeName.size());
  std::size_t i = 0;
  while (i < typeName.size()) {
    std::size_t end = MatchKeyPart(typeName, i);
    if (end == std::string_view::npos) end = MatchVersionPart(typeName, i);
    if (end != std::string_view::npos) {
      // A match covers at least its non-empty head, so the position moves forward. The next round
      // starts right behind it, which removes adjacent parts one after another.
      i = end;
      continue;
    }
    out += typeName[i++];
  }
  return out;
}

const ReflectionUtility::FormerNamesMap& ReflectionUtility::FormerTypeNamesMap() {
  State& state = Current();
  if (FormerNamesMap* map = state.formerNames.load(std::memory_order_acquire)) return *map;
  // Fetched before the lock is taken: GetAllTypes calls CacheTypes, which locks the same mutex,
  // and locking it twice on one thread would deadlock.
  const auto types = GetAllTypes();
  std::lock_guard lock(state.mutex);
  if (FormerNamesMap* map = state.formerNames.load(std::memory_order_relaxed)) return *map;
  auto map = std::make_unique<FormerNamesMap>();
  for (const Type* type : types) {
    for (const FormerlyKnownAsAttribute* former : type->GetAttributes<FormerlyKnownAsAttribute>()) {
      std::string current = StripAssemblyFullyQualifiedTypeName(type->AssemblyQualifiedName());
      // The previous name becomes the key exactly as written. To be found it must have the form
      // TryGetFormerType builds: "Old.Name, Module", without generic suffix or version parts.
      auto [it, added] = map->emplace(former->PreviousName, current);
      if (!added) {
        // Previous names must be unique: the type listed first keeps the name.
        Log::ErrorFormat("The former type name '{0}' of '{1}' is already the former name of '{2}'; it is ignored.",
                         former->PreviousName, current, it->second);
      }
    }
  }
  state.formerNamesStorage = std::move(map);
  // Published only after the storage owns the finished map, so a reader without the lock never
  // sees it half filled.
  state.formerNames.store(state.formerNamesStorage.get(), std::memory_order_release);
  return *state.formerNamesStorage;
}

void ReflectionUtility::AddFormerTypeName(const Type& type, std::string_view previousName) {
  AddFormerTypeName(type.AssemblyQualifiedName(), previousName);
}

void ReflectionUtility::AddFormerTypeName(std::string_view currentTypeName, std::string_view previousName) {
  // The map object itself is not const, only the reference to it. Going through FormerTypeNamesMap
  // builds the map first if needed, so names declared by attributes take part in the duplicate
  // check.
  auto& map = const_cast<FormerNamesMap&>(FormerTypeNamesMap());
  if (map.find(previousName) != map.end()) {
    throw System::ArgumentException("An item with the same key has already been added. Key: " + std::string(previousName));
  }
  map.emplace(std::string(previousName), StripAssemblyFullyQualifiedTypeName(currentTypeName));
}

const Type* ReflectionUtility::GetTypeIncludingFormerNames(std::string_view typeName) {
  if (typeName.empty()) return nullptr;
  // Former names and the recursion check work on the reduced text, so two spellings that differ
  // only in version, culture or key count as the same name.
  std::string reduced = StripAssemblyFullyQualifiedTypeName(typeName);
  if (std::find(resolving.begin(), resolving.end(), reduced) != resolving.end()) return nullptr;
  // The scope stores a view of `reduced`, which is declared earlier and so outlives it. `reduced`
  // must not be changed from here on, or the view would dangle.
  ResolvingScope scope(reduced);

  std::string_view typePart = reduced;
  std::string_view modulePart;
  // The last comma is used because generic arguments contain commas of their own: "List`1[[A, M]],
  // mscorlib" splits into "List`1[[A, M]]" and "mscorlib".
  const std::size_t comma = reduced.rfind(',');
  if (comma != std::string::npos && comma >= 1) {
    modulePart = Trim(std::string_view(reduced).substr(comma + 1));
    typePart = std::string_view(reduced).substr(0, comma);
  }
  // True when the text ends with its argument list and so has no module behind it. The comma found
  // above then lies inside the arguments, as in "List`1[[A, M]]", and the two parts are not
  // usable; this is why the former-name lookups below are skipped for such names.
  const bool isGeneric = EndsWith(reduced, "]]");

  const Type* type = nullptr;
  try {
    // The lookup gets the name as passed in, not the reduced one, so version and key parts still
    // reach the platform. A name with a module bypasses the cache.
    type = modulePart.empty() ? GetType(typeName) : Type::GetType(typeName);
  } catch (const System::TypeLoadException&) {
    if (isGeneric) throw;
    const Type* former = nullptr;
    // True means that the former name is known or its generic type was rebuilt; a known name can
    // still yield null.
    if (TryGetFormerType(typePart, modulePart, former)) return former;
  }
  if (!type && !isGeneric) TryGetFormerType(typePart, modulePart, type);
  if (!type && isGeneric) {
    Exceptions::Throw(System::TypeLoadException(System::Format(
        "Invalid type name exception for type '{0}'. Generic types names are required to have assembly name specified",
        typeName)));
    return nullptr;
  }
  return type;
}

// Returns true once the map has an entry for the name, even if the current name then resolves to
// null. Without an entry, it returns true only when rebuilding the generic type found one.
bool ReflectionUtility::TryGetFormerType(std::string_view fullTypeName, std::string_view assemblyName, const Type*& type) {
  type = nullptr;
  std::string_view name = fullTypeName;
  // The array suffix is taken off because the map knows element types: "Old.Item[]" is looked up
  // as "Old.Item".
  const bool isArray = EndsWith(name, "[]");
  if (isArray) name.remove_suffix(2);

  std::string genericPart;
  // For "Old.Box`1[[A, M]]" and module "Core" the key becomes "Old.Box, Core", and `genericPart`
  // keeps "`1[[A, M]]" for later.
  std::string key = StripGenericPart(name, &genericPart);
  if (!assemblyName.empty()) {
    key += ", ";
    key += assemblyName;
  }

  const FormerNamesMap& map = FormerTypeNamesMap();
  const auto it = map.find(key);
  if (it == map.end()) {
    // The generic type itself has no former name here, but one of its arguments may, so the type
    // is rebuilt around arguments resolved one by one.
    if (!genericPart.empty()) type = TryMappingGenericType(key, genericPart);
    return type != nullptr;
  }

  std::string current = it->second;
  if (!genericPart.empty()) current = CreateGenericTypeName(current, genericPart);
  if (isArray) {
    // The suffix belongs before the module, which follows the last comma: "New.Item, Core" becomes
    // "New.Item[], Core". Without a comma it goes at the end.
    const std::size_t comma = current.rfind(',');
    current.insert(comma == std::string::npos ? current.size() : comma, "[]");
  }
  const std::size_t comma = current.find(',');
  if (comma != std::string::npos && comma > 0) {
    try {
      type = Type::GetType(current, true);
    } catch (const System::TypeLoadException&) {
      // For a plain name the failure goes to the caller. For a generic one the arguments may still
      // carry old names, so they are resolved and the type is tried again.
      if (genericPart.empty()) throw;
      type = TryMappingGenericType(current, genericPart);
    }
  } else {
    type = GetType(current);
  }
  return true;
}

// Replaces any generic part before the module with the given one: "New.Box`1, Core" and "`1[[A,
// M]]" give "New.Box`1[[A, M]], Core". Without a module the arguments go at the end.
std::string ReflectionUtility::CreateGenericTypeName(std::string_view strippedTypeNameWithAssembly,
                                                     std::string_view genericTypeArguments) {
  const std::size_t comma = strippedTypeNameWithAssembly.rfind(',');
  if (comma != std::string_view::npos && comma >= 1) {
    std::string name = StripGenericPart(strippedTypeNameWithAssembly.substr(0, comma), nullptr);
    name += genericTypeArguments;
    name += ", ";
    name += Trim(strippedTypeNameWithAssembly.substr(comma + 1));
    return name;
  }
  std::string name = StripGenericPart(strippedTypeNameWithAssembly, nullptr);
  name += genericTypeArguments;
  return name;
}

// Resolves each argument, writes its current name into a new list and resolves the rebuilt name.
// One unknown argument makes the whole result null.
const Type* ReflectionUtility::TryMappingGenericType(std::string_view strippedTypeNameWithAssembly,
                                                     std::string_view genericTypeArguments) {
  const std::vector<std::string> arguments = ParseGenericArguments(genericTypeArguments);
  // A generic part without an argument list, such as "`1" alone, ends here.
  if (arguments.empty()) {
    Log::ErrorFormat("Invalid generic arguments format for type '{0}'. Passed arguments string was: '{1}'",
                     strippedTypeNameWithAssembly, genericTypeArguments);
    return nullptr;
  }
  std::string list;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    // Goes through the full resolution again, so renamed types are found at any nesting depth of
    // the arguments.
    const Type* argument = GetTypeIncludingFormerNames(arguments[i]);
    if (!argument) {
      Log::ErrorFormat("Unknown type '{0}' while resolving generic type.", arguments[i]);
      return nullptr;
    }
    if (i > 0) list += ',';
    list += '[';
    list += StripAssemblyFullyQualifiedTypeName(argument->AssemblyQualifiedName());
    list += ']';
  }
  // Two arguments "A, M" and "B, M" have given the list "[A, M],[B, M]", which is wrapped as
  // "`2[[A, M],[B, M]]".
  const std::string wrapped = System::Format("`{0}[{1}]", static_cast<int>(arguments.size()), list);
  // If no argument changed, the rebuilt name can equal one already being resolved on this thread;
  // the call then returns null instead of recursing without end.
  return GetTypeIncludingFormerNames(CreateGenericTypeName(strippedTypeNameWithAssembly, wrapped));
}

// Bracket depth 1 is the list and depth 2 one argument; deeper brackets are part of the argument's
// text. "`2[[A, M],[List`1[[B, M]], N]]" gives "A, M" and "List`1[[B, M]], N". A single-bracketed
// list such as "[A]" does not reach depth 2 and gives nothing.
std::vector<std::string> ReflectionUtility::ParseGenericArguments(std::string_view genericArguments) {
  std::vector<std::string> result;
  int depth = 0;
  std::string current;
  bool hasCurrent = false;
  for (const char c : genericArguments) {
    if (c == '[') {
      ++depth;
      if (depth == 2) {
        current.clear();
        hasCurrent = true;
      } else if (depth > 2 && hasCurrent) {
        current += c;
      }
    } else if (c == ']') {
      if (depth >= 2 && !hasCurrent) {
        Log::ErrorFormat("'{0}' is not a valid generic arguments format.", genericArguments);
      } else if (depth == 2) {
        result.push_back(std::move(current));
        // A moved-from string has an unspecified value, so it is cleared before reuse.
        current.clear();
        hasCurrent = false;
      } else if (depth > 2) {
        current += c;
      }
      // Lowered only after the tests above, which need the depth inside the bracket being closed.
      --depth;
    } else if (hasCurrent) {
      current += c;
    }
  }
  // An argument left open at the end of the text is dropped: "[[A, M" gives an empty result, which
  // TryMappingGenericType reports.
  return result;
}

// ---- Creation

System::Instance ReflectionUtility::CreateInstance(std::string_view typeFullName, std::span<const System::Boxed> arguments) {
  // A name that resolves to null gives no instance, through the null check of the overload called
  // here.
  return CreateInstance(GetTypeIncludingFormerNames(typeFullName), arguments);
}

System::Instance ReflectionUtility::CreateInstance(const Type* type, std::span<const System::Boxed> arguments) {
  if (!type) return {};
  // Engine assets are created by the engine, always without arguments.
  if (type->IsScriptableAsset()) return System::Activator::CreateInstance(*type);
  return System::Activator::CreateInstance(*type, arguments);
}

System::Instance ReflectionUtility::CreateInstanceOf(const Type& expected, const Type* type,
                                                     std::span<const System::Boxed> arguments) {
  if (!type) return {};
  if (!expected.IsAssignableFrom(*type)) {
    Log::ErrorFormat("Cannot create an instance of '{0}' as '{1}': the type neither is, derives from nor implements it.",
                     type->AssemblyQualifiedName(), expected.FullName());
    return {};
  }
  return CreateInstance(type, arguments);
}

System::Instance ReflectionUtility::CreateInstanceOf(const Type& expected, std::string_view typeName,
                                                     std::span<const System::Boxed> arguments) {
  // An unresolved name arrives as a null type and gives none before the assignability check.
  return CreateInstanceOf(expected, GetTypeIncludingFormerNames(typeName), arguments);
}

System::Instance ReflectionUtility::GetDefaultValue(const Type* type) {
  if (!type || !type->IsValueType()) return {};
  if (type->ContainsGenericParameters()) {
    throw System::ArgumentException(System::Format(
        "The supplied value type <{0}> contains generic parameters, so the default value cannot be retrieved", type->FullName()));
  }
  // Primitive types are exempt from the visibility check; another value type must be publicly
  // visible.
  if (!type->IsPrimitive() && !type->IsVisible()) {
    throw System::ArgumentException(System::Format(
        "The supplied value type <{0}> is not a publicly-visible type, so the default value cannot be retrieved",
        type->FullName()));
  }
  try {
    return System::Activator::CreateInstance(*type);
  } catch (const System::Exception& e) {
    // The original error is carried along twice, as text in the message and as a clone, because
    // `e` itself ends with this handler. Exceptions that are not a System::Exception pass through
    // unchanged.
    throw System::ArgumentException(
        System::Format("The Activator.CreateInstance method could not create a default instance of the supplied value type "
                       "<{0}> (Inner Exception message: \"{1}\")",
                       type->FullName(), e.Message()),
        e.Clone());
  }
}

// ---- Structure

bool ReflectionUtility::IsListOrArray(const Type* type) {
  if (!type) return false;
  // The type itself must be generic: a non-generic class that derives from a generic list is not
  // counted, even though it implements the contract.
  return type->IsArray() || (type->IsGenericType() && Type::Of<System::Collections::IList>().IsAssignableFrom(*type));
}

bool ReflectionUtility::IsDictionary(const Type* type) {
  return type && type->IsGenericType() && Type::Of<System::Collections::IDictionary>().IsAssignableFrom(*type);
}

const Type* ReflectionUtility::GetArrayTypeElementType(const Type* type) {
  // Also raised for null, which IsListOrArray answers with false.
  if (!IsListOrArray(type)) throw System::ArgumentException("Give type is not an array type");
  if (type->IsArray()) return type->GetElementType();
  const auto arguments = type->GetGenericArguments();
  return arguments.empty() ? nullptr : arguments[0];
}

bool ReflectionUtility::InheritingTypes::Accepts(const Type& candidate) const {
  if (candidate.IsAbstract() && !includeAbstract_) return false;
  if (candidate.IsInterface() && !includeInterfaces_) return false;
  // Compares addresses, so the base type is recognized by its descriptor and not by its name.
  if (&candidate == baseType_ && !includeBaseType_) return false;
  // The flag tests above come first because they are cheap, while this one may walk the chain of
  // base types.
  if (!InheritsOrImplements(candidate, *baseType_)) return false;
  for (const Type* excluded : excludingDerivingFrom_)
    if (excluded && InheritsOrImplements(candidate, *excluded)) return false;
  return true;
}

ReflectionUtility::InheritingTypes ReflectionUtility::GetInheritingTypes(const Type& baseType, bool includeAbstract,
                                                                         bool includeInterfaces,
                                                                         const System::Module* customAssembly,
                                                                         std::vector<const Type*> excludingDerivingFrom,
                                                                         bool includeBaseType) {
  // Nothing is filtered here; Accepts runs as the result is iterated. Iterators point back to the
  // result object, so it must outlive them.
  InheritingTypes result;
  // The types of a given module are taken as they are, without the ignored-module filter and the
  // duplicate-name rule of the cache.
  result.candidates_ = customAssembly ? customAssembly->GetTypes() : GetAllTypes();
  // Only the address is kept, so the base type's descriptor must outlive the result.
  result.baseType_ = &baseType;
  result.includeAbstract_ = includeAbstract;
  result.includeInterfaces_ = includeInterfaces;
  result.includeBaseType_ = includeBaseType;
  result.excludingDerivingFrom_ = std::move(excludingDerivingFrom);
  return result;
}

bool ReflectionUtility::InheritsOrImplements(const Type& checkedType, const Type& baseType) {
  // Assignability alone settles non-generic base types and interfaces; only generic classes need
  // the walk below.
  if (!baseType.IsGenericType() || baseType.IsInterface()) return baseType.IsAssignableFrom(checkedType);
  const Type& object = Type::Of<System::Object>();
  for (const Type* step = &checkedType; step; step = step->BaseType()) {
    if (step == &object) return false;
    // Finds classes built from an open definition: for a class deriving from Base<int> the walk
    // reaches Base<int>, whose definition is Base<>. The next test covers a base type that is
    // already closed.
    if (step->IsGenericType() && step->GetGenericTypeDefinition() == &baseType) return true;
    if (baseType.IsAssignableFrom(*step)) return true;
  }
  return false;
}

std::vector<const System::FieldInfo*> ReflectionUtility::GetAllFieldsForType(const Type* type) {
  std::vector<const System::FieldInfo*> fields;
  for (const Type* t = type; t; t = t->BaseType()) {
    const auto declared = t->DeclaredFields();
    // Nothing is merged by name: a field declared again under the same name in a derived type is
    // listed once for each declaring type.
    fields.insert(fields.end(), declared.begin(), declared.end());
  }
  return fields;
}

// ---- The registry answered from

void ReflectionUtility::UseRegistry(const System::TypeRegistry& registry) { Reset(Current(), &registry); }

// With a null registry, CacheTypes picks the program's registry at the next build; nothing is
// loaded here.
void ReflectionUtility::UseProgramRegistry() { Reset(Current(), nullptr); }

}  // namespace Velmarin::Utility
