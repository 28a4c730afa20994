/*
 * Copies one object's values into another by walking type descriptors. CopyObject hands a type
 * with registered fields to CopyFields, which passes each field's slot to CopySlot; inline and
 * optional values go on to CopyValue, shared and weak ones to CopyReference, and containers and
 * nested objects lead back into the same functions. path_ follows this recursion so that Fail can
 * name the spot; a failure is recorded and the copy goes on with the next value. The pair table is
 * held by reference, so it must outlive the copier.
 */
#include "Platform/Engine/FieldCopy.h"

#include <algorithm>
#include <memory>

#include "Platform/Engine/Object.h"
#include "Platform/Runtime/Object.h"

namespace Engine::Detail {

namespace {

using System::StorageKind;
using System::StorageOps;
using System::Type;

// Deep copies stop here (a cycle of plain objects referencing each other).
constexpr int MaxDepth = 32;

// The type of the value an inline or optional slot holds.
const Type& ValueTypeOf(const StorageOps& ops) {
  const Type& declared = ops.declaredType();
  if (const Type* underlying = declared.GetNullableUnderlyingType()) return *underlying;
  return declared;
}

// Pops in the destructor, so the path is right again after an early return or an exception. It
// keeps only a view of the name, whose text must outlive the entry.
struct PathEntry {
  std::vector<std::string_view>& path;
  PathEntry(std::vector<std::string_view>& p, std::string_view name) : path(p) { path.push_back(name); }
  ~PathEntry() { path.pop_back(); }
  PathEntry(const PathEntry&) = delete;
  PathEntry& operator=(const PathEntry&) = delete;
};

}  // namespace

bool FieldCopier::HasRegisteredFields(const Type& type) {
  for (const Type* t = &type; t; t = t->BaseType()) {
    // Constants and non-serialized fields count here too, although CopyFields skips them: a type
    // that has only such fields is not copied whole.
    if (!t->DeclaredFields().empty()) return true;
  }
  return false;
}

Object* FieldCopier::AsEngineObject(void* complete, const Type& type) {
  // A void pointer carries no type, so the registry first finds the System::Object part; only then
  // can dynamic_cast test for an engine object.
  auto* base = static_cast<System::Object*>(type.CastTo(complete, Type::Of<System::Object>()));
  return base ? dynamic_cast<Object*>(base) : nullptr;
}

bool FieldCopier::CopyObject(const Type& type, void* target, const void* source) {
  if (HasRegisteredFields(type)) {
    CopyFields(type, target, source, false);
    return true;
  }
  return type.CopyValue(target, source);
}

void FieldCopier::CopyFields(const Type& type, void* target, const void* source, bool onlyReferences) {
  for (const Type* t = &type; t; t = t->BaseType()) {
    const auto fields = t->DeclaredFields();
    if (fields.empty()) continue;
    // A field's address is taken within the part that declares it, so both pointers are first
    // moved to that base.
    void* targetPart = type.CastTo(target, *t);
    const void* sourcePart = type.CastTo(source, *t);
    if (!targetPart || !sourcePart) continue;
    for (const System::FieldInfo* field : fields) {
      if (field->IsLiteral() || field->IsNotSerialized()) continue;
      // On this pass the whole value was already assigned, so only fields that may need
      // redirecting are visited.
      if (onlyReferences && !SlotMayHoldReferences(field->Storage(), 0)) continue;
      PathEntry entry(path_, field->Name());
      CopySlot(field->Storage(), field->Address(targetPart), field->Address(sourcePart));
    }
  }
}

void FieldCopier::CopySlot(const StorageOps& ops, void* target, const void* source) {
  switch (ops.kind) {
    case StorageKind::Inline:
      CopyValue(ops.declaredType(), target, source);
      return;
    case StorageKind::Optional: {
      const Type* exact = nullptr;
      const void* held = ops.get(const_cast<void*>(source), &exact);
      if (!held) {
        // An empty source empties the target too; otherwise a value set by the target's factory
        // would remain.
        ops.reset(target);
        return;
      }
      void* into = ops.emplace(target);
      if (!into) {
        Fail();
        return;
      }
      CopyValue(*exact, into, held);
      return;
    }
    case StorageKind::Shared:
    case StorageKind::Weak:
      CopyReference(ops, target, source);
      return;
  }
}

void FieldCopier::CopyValue(const Type& type, void* target, const void* source) {
  // Values that cannot lead to a reference take one assignment: a list of integers ends here,
  // while a list of shared pointers goes through the element loop below.
  if (!MayHoldReferences(type)) {
    if (!type.CopyValue(target, source)) Fail();
    return;
  }
  void* from = const_cast<void*>(source);
  if (const System::ListOps* list = type.ListOperations()) {
    // append adds to what is there: without the clear, a target holding 2 elements and a source of
    // 3 would end with 5.
    list->clear(target);
    const std::size_t count = list->count(from);
    PathEntry entry(path_, "[]");
    for (std::size_t i = 0; i < count; ++i) CopySlot(*list->element, list->append(target), list->at(from, i));
    return;
  }
  if (const System::ArrayOps* array = type.ArrayOperations()) {
    std::vector<std::size_t> lengths(array->rank);
    for (std::size_t d = 0; d < array->rank; ++d) lengths[d] = array->length(from, d);
    // Both arrays must have the same lengths in every dimension before the loop, because one flat
    // index addresses the same element in each.
    array->resize(target, lengths);
    const std::size_t count = array->count(from);
    PathEntry entry(path_, "[]");
    for (std::size_t i = 0; i < count; ++i) CopySlot(*array->element, array->at(target, i), array->at(from, i));
    return;
  }
  if (const System::DictionaryOps* map = type.DictionaryOperations()) {
    map->clear(target);
    const std::size_t count = map->count(from);
    PathEntry entry(path_, "[]");
    for (std::size_t i = 0; i < count; ++i) {
      // The key is handed over as it is; only the value is copied deeply and has its references
      // redirected.
      void* value = map->add(target, map->keyAt(from, i));
      if (value) CopySlot(*map->value, value, map->valueAt(from, i));
    }
    return;
  }
  // A struct (or class) with registered fields that hold references: the value whole,
  // then those fields again so that their references are redirected.
  if (!type.CopyValue(target, source)) {
    if (!HasRegisteredFields(type)) {
      Fail();
      return;
    }
    // Without a whole copy the plain fields are still missing, so every serialized field is
    // copied, not just those with references.
    CopyFields(type, target, source, false);
    return;
  }
  CopyFields(type, target, source, true);
}

void FieldCopier::CopyReference(const StorageOps& ops, void* target, const void* source) {
  const Type* exact = nullptr;
  void* held = ops.get(const_cast<void*>(source), &exact);
  if (!held) {
    ops.reset(target);
    return;
  }
  if (Object* original = AsEngineObject(held, *exact)) {
    Object* object = CopyOf(original);
    // An engine object outside the copied hierarchy has no pair, so the slot names the original
    // itself.
    if (!object) object = original;
    std::shared_ptr<Object> owner = object->weak_from_this().lock();
    const Type& objectType = Type::Of(typeid(*object));
    // The new pointer shares the owner's count but holds the address of the complete object, which
    // dynamic_cast to void* yields. That address has to match objectType, the object's exact
    // run-time type.
    if (!owner || !ops.store(target, std::shared_ptr<void>(owner, dynamic_cast<void*>(object)), objectType)) Fail();
    return;
  }
  // A plain object: its own copy (a weak slot cannot own one).
  if (ops.kind == StorageKind::Weak || depth_ >= MaxDepth) {
    Fail();
    return;
  }
  // The exact type is created, not the slot's declared one, so an object of a derived type keeps
  // its derived part.
  std::shared_ptr<void> made = exact->CreateDefault();
  if (!made) {
    Fail();
    return;
  }
  ++depth_;
  const bool copied = CopyObject(*exact, made.get(), held);
  --depth_;
  if (!copied || !ops.store(target, made, *exact)) Fail();
}

Object* FieldCopier::CopyOf(const Object* original) const {
  auto it = std::lower_bound(pairs_.begin(), pairs_.end(), original,
                             [](const std::pair<const Object*, Object*>& p, const Object* o) { return p.first < o; });
  // The search gives the first pair not below the key, which may belong to another object, hence
  // the equality test.
  return it != pairs_.end() && it->first == original ? it->second : nullptr;
}

void FieldCopier::Fail() {
  std::string text;
  for (std::string_view part : path_) {
    // An element mark joins its list without a dot: the parts "items", "[]" and "target" become
    // "items[].target".
    if (!text.empty() && part != "[]") text += '.';
    text += part;
  }
  failures_.push_back(std::move(text));
}

bool FieldCopier::MayHoldReferences(const Type& type, int depth) {
  // The question is about types, not values, so a type that contains a list of itself would
  // recurse forever; past the limit the answer is false.
  if (type.Scalar() != System::ScalarKind::None || depth > MaxDepth) return false;
  if (const System::ListOps* list = type.ListOperations()) return SlotMayHoldReferences(*list->element, depth + 1);
  if (const System::ArrayOps* array = type.ArrayOperations()) return SlotMayHoldReferences(*array->element, depth + 1);
  if (const System::DictionaryOps* map = type.DictionaryOperations()) return SlotMayHoldReferences(*map->value, depth + 1);
  for (const Type* t = &type; t; t = t->BaseType()) {
    for (const System::FieldInfo* field : t->DeclaredFields()) {
      if (!field->IsLiteral() && !field->IsNotSerialized() && SlotMayHoldReferences(field->Storage(), depth + 1)) return true;
    }
  }
  return false;
}

bool FieldCopier::SlotMayHoldReferences(const StorageOps& ops, int depth) {
  // Pointers to plain objects count as well, since assigning them would leave both sides sharing
  // one object.
  if (ops.kind == StorageKind::Shared || ops.kind == StorageKind::Weak) return true;
  return MayHoldReferences(ValueTypeOf(ops), depth);
}

}  // namespace Engine::Detail
