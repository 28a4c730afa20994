#pragma once
// A provider whose network may cap a placement.

#include <string>

#include "Platform/Runtime/Object.h"

namespace Velmarin::Advertisements {

class IPlacementCap : public virtual System::Object {
 public:
  ~IPlacementCap() override = default;

  virtual bool IsCapped(const std::string& placement) const = 0;
};

}  // namespace Velmarin::Advertisements
