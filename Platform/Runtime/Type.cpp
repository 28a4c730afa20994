/*
 * Creates, names and finds type descriptors, and answers questions about their hierarchy,
 * attributes and values. TypeTable owns the descriptors; TypeWriter fills them in and goes through
 * the table when a name or a composite's parts change, so that the name index stays in step.
 * Renaming a type also renames the generics and arrays built from it. GetType parses a name,
 * rebuilds it in the same form that Compose writes, and looks it up in the index. Hierarchy
 * queries follow the registered base and contract links, and BaseType fills in the built-in bases
 * where no link exists.
 */
#include "Platform/Runtime/Type.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "Platform/Runtime/Attribute.h"
#include "Platform/Runtime/Boxed.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/FieldInfo.h"
#include "Platform/Runtime/Object.h"
#include "Platform/Runtime/TypeName.h"

namespace System {

// The process's descriptors: one per C++ type, one per open generic definition, and an
// index by assembly-qualified name for the platform's lookup.
class TypeTable {
 public:
  // Built on first use, so a module that registers types from a static initialiser finds the table
  // ready.
  static TypeTable& Instance() {
    static TypeTable table;
    return table;
  }

  Type& Get(const std::type_info& info) {
    const std::type_index id(info);
    {
      std::shared_lock lock(mutex_);
      auto it = types_.find(id);
      if (it != types_.end()) return *it->second;
    }
    // Another thread may have added the type between the two locks, so the slot is tested again.
    // The map holds unique_ptrs, so a rehash leaves the descriptors where they are.
    std::unique_lock lock(mutex_);
    auto& slot = types_[id];
    if (!slot) slot = std::make_unique<Type>(id, DerivedName(info), std::string{});
    return *slot;
  }

  Type& Definition(std::string_view fullName, std::string_view moduleName) {
    std::string key = Key(fullName, moduleName);
    {
      std::shared_lock lock(mutex_);
      auto it = definitions_.find(key);
      if (it != definitions_.end()) return *it->second;
    }
    std::unique_lock lock(mutex_);
    auto& slot = definitions_[key];
    if (!slot) {
      // Open definitions share one type_index, that of OpenGenericTag, so they are told apart by
      // their name key and not by Id().
      slot = std::make_unique<Type>(std::type_index(typeid(Detail::OpenGenericTag)), std::string(fullName), std::string(moduleName));
      Type& type = *slot;
      type.flags_ = type.flags_ | TypeFlags::GenericDefinition | TypeFlags::Public;
      type.genericArity_ = ArityOf(fullName);
      index_.emplace(key, &type);
    }
    return *slot;
  }

  void Rename(Type& type, std::string_view fullName, std::string_view moduleName) {
    std::unique_lock lock(mutex_);
    // The composites are renamed under the same exclusive lock, so Find cannot see a half-updated
    // index.
    if (RenameLocked(type, std::string(fullName), std::string(moduleName))) RenameDependents(type);
  }

  // A constructed generic or array type, named after its parts (now and whenever a part is
  // renamed later).
  void AddComposite(Type& type) {
    std::unique_lock lock(mutex_);
    if (type.IsArray()) {
      dependents_[type.elementType_].push_back(&type);
    } else {
      dependents_[type.genericDefinition_].push_back(&type);
      // A type used for two arguments lists the composite twice under it. That is harmless: the
      // second Compose finds the names unchanged and returns false.
      for (const Type* argument : type.genericArguments_) dependents_[argument].push_back(&type);
    }
    if (Compose(type)) RenameDependents(type);
  }

  const Type* Find(const std::string& assemblyQualifiedName) const {
    std::shared_lock lock(mutex_);
    auto it = index_.find(assemblyQualifiedName);
    return it == index_.end() ? nullptr : it->second;
  }

  static std::string Key(std::string_view fullName, std::string_view moduleName) {
    std::string key(fullName);
    if (!moduleName.empty()) {
      key += ", ";
      key += moduleName;
    }
    return key;
  }

 private:
  static std::size_t ArityOf(std::string_view fullName) {
    // Reads the digits after the last backtick: "Dictionary`2" gives 2, and a name without a
    // backtick gives 0.
    const auto tick = fullName.rfind('`');
    if (tick == std::string_view::npos) return 0;
    std::size_t n = 0;
    for (std::size_t i = tick + 1; i < fullName.size() && fullName[i] >= '0' && fullName[i] <= '9'; ++i)
      n = n * 10 + static_cast<std::size_t>(fullName[i] - '0');
    return n;
  }

  // Needs the exclusive lock held by the caller. The change passes on level by level: a new
  // element name renames its list, then an array of that list. A composite whose names stay the
  // same ends its branch.
  void RenameDependents(const Type& part) {
    auto it = dependents_.find(&part);
    if (it == dependents_.end()) return;
    for (Type* composite : it->second)
      if (Compose(*composite)) RenameDependents(*composite);
  }

  // Whether the names changed.
  bool RenameLocked(Type& type, std::string fullName, std::string moduleName) {
    if (fullName == type.fullName_ && moduleName == type.moduleName_) return false;
    if (!type.moduleName_.empty()) {
      auto it = index_.find(Key(type.fullName_, type.moduleName_));
      // The entry may belong to another type that took the name first, so it is erased only when
      // it points to this one.
      if (it != index_.end() && it->second == &type) index_.erase(it);
    }
    type.SetNames(std::move(fullName), std::move(moduleName));
    // The first type described under a name keeps it.
    if (!type.moduleName_.empty()) index_.emplace(Key(type.fullName_, type.moduleName_), &type);
    return true;
  }

  // Builds the name from the parts' current names. A rank 2 array of System.Int32 becomes
  // "System.Int32[,]"; a list of strings becomes
  // "System.Collections.Generic.List`1[[System.String, mscorlib]]". The caller must hold the
  // exclusive lock.
  bool Compose(Type& type) {
    std::string name;
    std::string module;
    if (type.IsArray()) {
      const Type& element = *type.elementType_;
      name = element.FullName();
      name += '[';
      // Rank 3 adds two commas. The test keeps a rank of 0 from wrapping around to a huge count.
      name.append(type.arrayRank_ > 1 ? type.arrayRank_ - 1 : 0, ',');
      name += ']';
      module = element.ModuleName();
    } else {
      const Type& definition = *type.genericDefinition_;
      name = definition.FullName();
      name += '[';
      for (std::size_t i = 0; i < type.genericArguments_.size(); ++i) {
        if (i > 0) name += ',';
        name += '[';
        name += type.genericArguments_[i]->AssemblyQualifiedName();
        name += ']';
      }
      name += ']';
      // The module is the definition's, whatever modules the arguments come from; theirs appear
      // inside the brackets.
      module = definition.ModuleName();
    }
    return RenameLocked(type, std::move(name), std::move(module));
  }

  // Turns each "::" into a dot, inside template arguments too: "A::B<C::D>" becomes "A.B<C.D>".
  static std::string DerivedName(const std::type_info& info) {
    std::string name = Type::Demangle(info);
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
      if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
        out += '.';
        ++i;
      } else {
        out += name[i];
      }
    }
    return out;
  }

  // Guards the four maps: shared for lookups, exclusive for changes. Type's accessors read names
  // without it, so renaming must be over before other threads read them.
  mutable std::shared_mutex mutex_;
  std::unordered_map<std::type_index, std::unique_ptr<Type>> types_;
  std::unordered_map<std::string, std::unique_ptr<Type>> definitions_;
  std::unordered_map<std::string, const Type*> index_;
  // From a part (element, definition or argument) to the composites named after it.
  std::unordered_map<const Type*, std::vector<Type*>> dependents_;
};

// ---- Writer

Type& Detail::TypeWriter::Acquire(const std::type_info& info, void (*describe)(Type&)) {
  Type& type = TypeTable::Instance().Get(info);
  // Get has released the table's lock by now, so `describe` can call back into the table. Threads
  // arriving meanwhile wait until the description is complete; if it throws, the next call tries
  // again.
  std::call_once(type.traitsOnce_, describe, type);
  return type;
}

void Detail::TypeWriter::SetNames(Type& type, std::string_view fullName, std::string_view moduleName) {
  TypeTable::Instance().Rename(type, fullName, moduleName);
}

void Detail::TypeWriter::SetConstructed(Type& type, const Type& definition, std::vector<const Type*> arguments) {
  // The flag and the parts must be in place before AddComposite, which reads them to file the type
  // under its parts and compose its name.
  type.flags_ = type.flags_ | TypeFlags::ConstructedGeneric;
  type.genericDefinition_ = &definition;
  type.genericArguments_ = std::move(arguments);
  TypeTable::Instance().AddComposite(type);
}

void Detail::TypeWriter::SetArray(Type& type, const Type& element, std::size_t rank) {
  // AddComposite tests this flag to choose between the array and the generic form, so it is set
  // first.
  type.flags_ = type.flags_ | TypeFlags::Array;
  type.elementType_ = &element;
  type.arrayRank_ = rank;
  TypeTable::Instance().AddComposite(type);
}

FieldInfo& Detail::TypeWriter::AddField(Type& type, std::unique_ptr<FieldInfo> field) {
  FieldInfo& added = *field;
  // The view is taken before the move empties `field`. The FieldInfo itself stays at its heap
  // address when either vector grows.
  type.fieldViews_.push_back(field.get());
  type.fields_.push_back(std::move(field));
  return added;
}

// ---- Type

Type::Type(std::type_index id, std::string fullName, std::string moduleName) : id_(id) {
  SetNames(std::move(fullName), std::move(moduleName));
}

Type::~Type() = default;

// Unlike Acquire, this runs no describe function; a type first seen here has just its derived
// name.
const Type& Type::Of(const std::type_info& info) { return TypeTable::Instance().Get(info); }

Type& Type::Register(const std::type_info& info, std::string fullName, std::string moduleName) {
  Type& type = TypeTable::Instance().Get(info);
  TypeTable::Instance().Rename(type, fullName, moduleName);
  return type;
}

const Type& Type::GenericDefinition(std::string_view fullName, std::string_view moduleName) {
  return TypeTable::Instance().Definition(fullName, moduleName);
}

namespace {
// The end of the "`N[...]" argument block that starts at `open`, or npos.
std::size_t MatchingBracket(std::string_view name, std::size_t open) {
  // Expects `open` to be the index of a '['. For "List`1[[A]]" and 6 the result is 10, the outer
  // closing bracket.
  int depth = 0;
  for (std::size_t i = open; i < name.size(); ++i) {
    if (name[i] == '[') ++depth;
    else if (name[i] == ']' && --depth == 0) return i;
  }
  return std::string_view::npos;
}
}  // namespace

// Traced on "System.Collections.Generic.List`1[[System.String, mscorlib]][]": the last dot counted
// is at 26, the block after "`1" is skipped and the final "[]" is kept, giving the name "List`1[]"
// and a namespace length of 26.
void Type::SetNames(std::string fullName, std::string moduleName) {
  fullName_ = std::move(fullName);
  moduleName_ = std::move(moduleName);
  // The simple name leaves out the namespace and the generic arguments ("List`1",
  // "List`1[]" for an array of lists); C++-derived names keep their template arguments.
  std::string_view full(fullName_);
  std::string simple;
  simple.reserve(full.size());
  int depth = 0;
  std::size_t lastDot = std::string_view::npos;
  bool afterTick = false;
  for (std::size_t i = 0; i < full.size(); ++i) {
    const char c = full[i];
    // A '[' followed by ']' or ',' starts an array suffix and is kept; any other one after a
    // backtick opens the argument block.
    if (depth == 0 && afterTick && c == '[' && i + 1 < full.size() && full[i + 1] != ']' && full[i + 1] != ',') {
      const std::size_t close = MatchingBracket(full, i);
      if (close == std::string_view::npos) break;
      i = close;
      continue;
    }
    // Dots inside <> or () do not separate namespaces: "A.B<C.D>" has the namespace "A" and the
    // name "B<C.D>".
    if (c == '<' || c == '(') ++depth;
    else if (c == '>' || c == ')') --depth;
    else if (c == '`' && depth == 0) afterTick = true;
    else if (c == '.' && depth == 0 && !afterTick) lastDot = simple.size();
    simple += c;
  }
  // lastDot is a position in `simple`, but it fits fullName_ as well: nothing is skipped before
  // the first backtick, and no dot counts after it.
  namespaceLength_ = lastDot == std::string_view::npos ? 0 : lastDot;
  name_ = lastDot == std::string_view::npos ? simple : simple.substr(lastDot + 1);
}

std::string Type::AssemblyQualifiedName() const { return TypeTable::Key(fullName_, moduleName_); }

bool Type::ContainsGenericParameters() const {
  if (IsGenericTypeDefinition()) return true;
  if (elementType_ && elementType_->ContainsGenericParameters()) return true;
  for (const Type* argument : genericArguments_)
    if (argument->ContainsGenericParameters()) return true;
  return false;
}

bool Type::IsScriptableAsset() const {
  for (const Type* t = this; t; t = t->base_.type)
    if (t->IsScriptableAssetRoot()) return true;
  return false;
}

// The registered base wins. The enum test precedes the value type test, so a type with both flags
// gets EnumTag.
const Type* Type::BaseType() const {
  if (base_.type) return base_.type;
  if (IsInterface()) return nullptr;
  const Type& object = Of<Object>();
  if (this == &object) return nullptr;
  if (IsEnum()) return &Of<Detail::EnumTag>();
  if (IsArray()) return &Of<Detail::ArrayTag>();
  const Type& valueType = Of<Detail::ValueTypeTag>();
  // Without the second condition ValueTypeTag could become its own base, and the loops that climb
  // BaseType() would not end.
  if (IsValueType() && this != &valueType) return &valueType;
  if (this == &Of<Detail::EnumTag>()) return &valueType;
  if (IsDelegate() && this != &Of<Detail::DelegateTag>()) return &Of<Detail::DelegateTag>();
  return &object;
}

std::vector<const Type*> Type::DeclaredInterfaces() const {
  std::vector<const Type*> out;
  out.reserve(contracts_.size());
  for (const Link& link : contracts_) out.push_back(link.type);
  return out;
}

namespace {
void AppendContract(const Type& contract, std::vector<const Type*>& out) {
  // Besides removing repeats, this test stops the recursion when contracts are reached again by
  // another path.
  if (std::find(out.begin(), out.end(), &contract) != out.end()) return;
  out.push_back(&contract);
  for (const Type* extended : contract.DeclaredInterfaces()) AppendContract(*extended, out);
}
}  // namespace

void Type::AppendInterfaces(std::vector<const Type*>& out) const {
  if (base_.type) base_.type->AppendInterfaces(out);
  for (const Link& link : contracts_) AppendContract(*link.type, out);
}

std::vector<const Type*> Type::GetInterfaces() const {
  std::vector<const Type*> out;
  AppendInterfaces(out);
  return out;
}

// Climbs the registered bases and, at each level, searches the contracts and whatever those
// extend. A type does not count as implementing itself.
bool Type::Implements(const Type& contract) const {
  for (const Type* t = this; t; t = t->base_.type) {
    for (const Link& link : t->contracts_)
      if (link.type == &contract || link.type->Implements(contract)) return true;
  }
  return false;
}

bool Type::IsAssignableFrom(const Type& other) const {
  if (this == &other) return true;
  if (this == &Of<Object>()) return true;
  // Contracts are not on the BaseType() chain, so an interface needs its own search.
  if (IsInterface()) return other.Implements(*this);
  for (const Type* t = other.BaseType(); t; t = t->BaseType())
    if (t == this) return true;
  return false;
}

bool Type::IsSubclassOf(const Type& other) const {
  if (this == &other || other.IsInterface()) return false;
  for (const Type* t = BaseType(); t; t = t->BaseType())
    if (t == &other) return true;
  return false;
}

// Searches depth first, the base before the contracts, and returns the first part found. Each
// link's cast adjusts the address, since with multiple inheritance a part may lie at an offset
// within the object.
void* Type::CastTo(void* object, const Type& target) const {
  if (!object) return nullptr;
  if (&target == this) return object;
  // Object is often an implied base with no link to follow, so it has its own conversion function.
  if (&target == &Of<Object>()) return objectCast_ ? objectCast_(object) : nullptr;
  if (base_.type && base_.cast) {
    if (void* part = base_.type->CastTo(base_.cast(object), target)) return part;
  }
  for (const Link& link : contracts_) {
    if (!link.cast) continue;
    if (void* part = link.type->CastTo(link.cast(object), target)) return part;
  }
  return nullptr;
}

const Type* Type::GetGenericTypeDefinition() const {
  if (IsGenericTypeDefinition()) return this;
  return genericDefinition_;
}

bool Type::IsDefined(const Type& attributeType, bool inherit) const {
  for (const Type* t = this; t; t = inherit ? t->BaseType() : nullptr) {
    for (const auto& declared : t->attributes_) {
      // On a base class, attributes not marked as inherited are passed over.
      if (t != this && !declared.inherited) continue;
      if (declared.attribute && attributeType.IsAssignableFrom(declared.attribute->GetType())) return true;
    }
  }
  return false;
}

const FieldInfo* Type::GetDeclaredField(std::string_view name) const {
  for (const FieldInfo* field : fieldViews_)
    if (field->Name() == name) return field;
  return nullptr;
}

std::string_view Type::GetEnumName(std::int64_t value) const {
  // When several names share a value, the one declared first is returned.
  for (const auto& [v, name] : enumValues_)
    if (v == value) return name;
  return {};
}

bool Type::TryGetEnumValue(std::string_view name, std::int64_t& value) const {
  for (const auto& [v, n] : enumValues_) {
    if (n == name) {
      value = v;
      return true;
    }
  }
  // `value` is left untouched when the name is unknown.
  return false;
}

Boxed Type::BoxEnum(std::int64_t value) const {
  if (enumBox_) return enumBox_(value);
  // With no boxing function the number is boxed as a plain 64-bit integer, without its names.
  return Boxed(static_cast<long long>(value));
}

bool Type::CopyValue(void* target, const void* source) const {
  if (!copy_ || !target || !source) return false;
  copy_(target, source);
  return true;
}

std::string Type::Demangle(const std::type_info& info) {
  int status = 0;
  char* raw = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
  // A name that cannot be demangled is returned in its raw form.
  std::string result = (status == 0 && raw) ? std::string(raw) : std::string(info.name());
  // __cxa_demangle allocates its result with malloc, so it is released with free, which accepts
  // null.
  std::free(raw);
  return result;
}

// ---- The platform's lookup

namespace {
// Resolves the arguments first and writes them in their full form, so that the key matches what
// Compose stored. "System.Collections.Generic.List`1[[System.Int32]]" is looked up as
// "System.Collections.Generic.List`1[[System.Int32, mscorlib]], mscorlib". It creates nothing: a
// constructed type is found only once it has a descriptor.
const Type* Resolve(const TypeName& name) {
  std::string full = name.name;
  if (!name.arguments.empty()) {
    full += '[';
    for (std::size_t i = 0; i < name.arguments.size(); ++i) {
      const Type* argument = Resolve(name.arguments[i]);
      // One unknown argument makes the whole name unknown.
      if (!argument) return nullptr;
      if (i > 0) full += ',';
      full += '[';
      full += argument->AssemblyQualifiedName();
      full += ']';
    }
    full += ']';
  }
  full += name.arraySuffix;
  // A name without module names a type of the core library.
  return TypeTable::Instance().Find(TypeTable::Key(full, name.module.empty() ? std::string_view("mscorlib") : name.module));
}
}  // namespace

const Type* Type::GetType(std::string_view name) { return GetType(name, false); }

const Type* Type::GetType(std::string_view name, bool throwOnError) {
  const auto parsed = TypeName::Parse(name);
  const Type* type = parsed ? Resolve(*parsed) : nullptr;
  if (!type && throwOnError) {
    // The message names the assembly when the parsed name had one; otherwise, as for a name that
    // does not parse, it quotes the input as given.
    if (parsed && !parsed->module.empty()) {
      throw TypeLoadException("Could not load type '" + parsed->DisplayName() + "' from assembly '" + parsed->module + "'.");
    }
    throw TypeLoadException("Could not load type '" + std::string(name) + "'.");
  }
  return type;
}

}  // namespace System
