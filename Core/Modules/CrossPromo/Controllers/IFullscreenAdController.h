#pragma once
// A controller whose ads cover the screen (interstitial, rewarded, More Games).

#include "Platform/Runtime/Object.h"

namespace Velmarin::CrossPromo {

class IFullscreenAdController : public virtual System::Object {
 public:
  ~IFullscreenAdController() override = default;
  virtual bool IsCurrentlyDisplayingFullscreenAd() const = 0;
};

}  // namespace Velmarin::CrossPromo
