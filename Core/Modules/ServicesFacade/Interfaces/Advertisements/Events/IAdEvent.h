#pragma once
// The mark of everything that travels over the advertisements event bus.

#include "Platform/Runtime/Object.h"

namespace Velmarin::Advertisements {

class IAdEvent : public virtual System::Object {
 public:
  ~IAdEvent() override = default;
};

}  // namespace Velmarin::Advertisements
