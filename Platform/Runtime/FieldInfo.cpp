/*
 * Stores a field's descriptor and answers whether the field carries an attribute of a given type
 * or of one derived from it.
 */
#include "Platform/Runtime/FieldInfo.h"

#include "Platform/Runtime/Attribute.h"

namespace System {

FieldInfo::FieldInfo(const Type& declaringType, std::string name, const StorageOps& storage, bool isPublic,
                     AddressFunction address, const void* memberPointer, std::size_t memberPointerSize)
    : declaringType_(&declaringType), name_(std::move(name)), storage_(&storage), isPublic_(isPublic), address_(address) {
  // The copy is capped at the buffer size, and bytes beyond a shorter pointer stay zero from the
  // member's initializer.
  std::memcpy(member_, memberPointer, memberPointerSize < MemberPointerSize ? memberPointerSize : MemberPointerSize);
}

bool FieldInfo::IsDefined(const Type& attributeType) const {
  for (const auto& declared : attributes_)
    if (declared.attribute && attributeType.IsAssignableFrom(declared.attribute->GetType())) return true;
  return false;
}

}  // namespace System
