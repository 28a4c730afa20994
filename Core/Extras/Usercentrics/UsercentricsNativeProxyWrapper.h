#pragma once
// The consent platform's bridge as the consent view sees it: show the first layer (asks when
// the platform sees a need) or the second layer (the settings screen); the callback receives
// the platform's answer as a consent result. The view uses the first class of the type
// registry that derives from this one (on Android, AndroidUsercentricsNativeProxyWrapper).

#include <functional>

#include "Core/Modules/ServicesFacade/Interfaces/Privacy/ConsentViewResult.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::Privacy::Usercentrics {

class UsercentricsNativeProxyWrapper : public virtual System::Object {
 public:
  using Callback = std::function<void(ConsentViewResult)>;

  ~UsercentricsNativeProxyWrapper() override = default;

  virtual void ShowFirstLayerIfNeeded(Callback callback) = 0;
  virtual void ShowSecondLayer(Callback callback) = 0;
};

}  // namespace Velmarin::Privacy::Usercentrics
