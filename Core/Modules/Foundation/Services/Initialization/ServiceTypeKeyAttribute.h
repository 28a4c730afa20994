#pragma once
// Marks a configurable service slot on its contract (read from that very type only, not
// inherited): `TypeKey` is the '/'-separated configuration path whose text value names the
// implementation type, `DefaultType` the full type name used when that value is empty.
// An empty text stands for "not set".

#include <string>

#include "Platform/Runtime/Attribute.h"

namespace Velmarin {

class ServiceTypeKeyAttribute : public System::Attribute {
 public:
  ServiceTypeKeyAttribute() = default;
  // Both fields at once (the fields may also be set one by one).
  ServiceTypeKeyAttribute(std::string typeKey, std::string defaultType)
      : TypeKey(std::move(typeKey)), DefaultType(std::move(defaultType)) {}
  ~ServiceTypeKeyAttribute() override = default;

  std::string TypeKey;
  std::string DefaultType;
};

}  // namespace Velmarin
