#pragma once
// Internal: copying the values of engine objects through their field descriptors, for
// Instantiate. References to objects of the copied hierarchy are redirected to their copies
// through a table of (original, copy) pairs.
//
// The rules (GameObject.h tells them to users):
// - An object whose type (or a base type) registered fields gets those fields, except
//   constants and non-serialized ones; a type without registered fields is copied whole by
//   its copy assignment.
// - Values are copied deeply: lists, arrays and dictionaries element by element; a struct
//   whole (by its copy assignment), then its registered fields that hold references again;
//   a referenced plain object (std::shared_ptr) as a new object of its exact type.
// - A reference to an engine object (Ref<T>, std::weak_ptr, std::shared_ptr) names the
//   object's copy when it has one, else the object itself.
// Values that cannot be copied keep the copy's own value and are reported by field name.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/Runtime/FieldInfo.h"
#include "Platform/Runtime/Type.h"

namespace Engine {

class Object;

namespace Detail {

class FieldCopier {
 public:
  // `pairs`: (original, copy), sorted by original.
  explicit FieldCopier(const std::vector<std::pair<const ::Engine::Object*, ::Engine::Object*>>& pairs) : pairs_(pairs) {}

  // Copies the values of an object of exactly `type` (complete objects on both sides).
  // False when the type has no registered fields and cannot be copy-assigned either.
  bool CopyObject(const System::Type& type, void* target, const void* source);

  // The fields that could not be copied since the last clear ("name", "list[].inner").
  const std::vector<std::string>& Failures() const { return failures_; }
  void ClearFailures() { failures_.clear(); }

  // Whether the type's registered fields (bases included) name any.
  static bool HasRegisteredFields(const System::Type& type);
  // The engine object at a complete object of exactly `type`, or null for other objects.
  static ::Engine::Object* AsEngineObject(void* complete, const System::Type& type);

 private:
  // Copies the registered fields (`onlyReferences`: those that may hold references).
  void CopyFields(const System::Type& type, void* target, const void* source, bool onlyReferences);
  void CopySlot(const System::StorageOps& ops, void* target, const void* source);
  void CopyValue(const System::Type& type, void* target, const void* source);
  void CopyReference(const System::StorageOps& ops, void* target, const void* source);
  ::Engine::Object* CopyOf(const ::Engine::Object* original) const;
  void Fail();

  static bool MayHoldReferences(const System::Type& type, int depth = 0);
  static bool SlotMayHoldReferences(const System::StorageOps& ops, int depth);

  const std::vector<std::pair<const ::Engine::Object*, ::Engine::Object*>>& pairs_;
  std::vector<std::string> failures_;
  // The names leading to the value being copied ("[]" for an element), for failures.
  std::vector<std::string_view> path_;
  int depth_ = 0;
};

}  // namespace Detail
}  // namespace Engine
