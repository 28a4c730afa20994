/*
 * Keeps the method descriptors of the process in one mutex-guarded table: Add takes ownership and
 * files a descriptor under its declaring type, DeclaredBy looks that list up, and Invoke runs a
 * parameterless method through its stored call function.
 */
#include "Platform/Runtime/MethodInfo.h"

#include <cstring>
#include <mutex>
#include <unordered_map>

#include "Platform/Runtime/Exception.h"

namespace System {
namespace {

// The declared methods of every type that has any. A type's list only grows, while its
// module registers (before the program reads it).
struct MethodTable {
  std::mutex mutex;
  std::unordered_map<const Type*, std::vector<const MethodInfo*>> byType;
  std::vector<std::unique_ptr<MethodInfo>> owned;

  static MethodTable& Instance() {
    static MethodTable table;
    return table;
  }
};

}  // namespace

MethodInfo::MethodInfo(const Type& declaringType, std::string name, bool isPublic, const Type& returnType,
                       std::vector<const Type*> parameterTypes, CallFunction call, const void* memberPointer,
                       std::size_t memberPointerSize)
    : declaringType_(&declaringType),
      name_(std::move(name)),
      isPublic_(isPublic),
      returnType_(&returnType),
      parameterTypes_(std::move(parameterTypes)),
      call_(call) {
  // Stored as raw bytes because the type of a member pointer differs by class and signature; the
  // call function copies them back into the right type.
  std::memcpy(member_, memberPointer, memberPointerSize < MemberPointerSize ? memberPointerSize : MemberPointerSize);
}

void MethodInfo::Invoke(void* object) const {
  if (!call_ || !parameterTypes_.empty()) {
    throw ArgumentException("The method " + declaringType_->FullName() + "." + name_ + " takes " +
                            std::to_string(parameterTypes_.size()) + " parameters; it cannot be called without them.");
  }
  if (!object) throw ArgumentNullException("object");
  call_(object, member_);
}

std::span<const MethodInfo* const> MethodInfo::DeclaredBy(const Type& type) {
  MethodTable& table = MethodTable::Instance();
  const std::lock_guard lock(table.mutex);
  const auto found = table.byType.find(&type);
  if (found == table.byType.end()) return {};
  // The span refers to the type's own vector after the lock is released: a later Add for the same
  // type can move its elements, one for another type cannot.
  return found->second;
}

const MethodInfo& MethodInfo::Add(std::unique_ptr<MethodInfo> method) {
  MethodTable& table = MethodTable::Instance();
  const std::lock_guard lock(table.mutex);
  // Taken before the move; the descriptor keeps its address when the unique_ptr changes hands.
  const MethodInfo& added = *method;
  table.byType[&added.DeclaringType()].push_back(&added);
  table.owned.push_back(std::move(method));
  return added;
}

}  // namespace System
