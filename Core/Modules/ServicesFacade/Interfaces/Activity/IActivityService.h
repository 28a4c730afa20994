#pragma once
// The activity: a counted busy state that an application enters while it must block the
// user (shown as the UI service's activity window and, with a state machine, as its
// activity state). A configurable slot of the core, bound to `Core::Activity()`.
//
// Declared attributes (type registration, module "Velmarin.CoreServices"):
//   ServiceTypeKeyAttribute("servicesFacade/servicesConfig/activityModuleType", "Velmarin.ActivityService");
//   ServiceInitializationConfigurationAttribute(true).
//
// Nested entries only count: the first `Enter` shows the activity, the last `Exit` hides
// it. Callbacks receive whether the show (or hide) succeeded. The short forms pass
// `withTransition` true and no callback.

#include <concepts>
#include <functional>
#include <utility>

#include "Core/Modules/Foundation/Services/IAsyncCoreService.h"

namespace Velmarin {

class IActivityService : public virtual IAsyncCoreService {
 public:
  using Callback = std::function<void(bool)>;

  ~IActivityService() override = default;

  // Whether the activity is entered (its entry count is not 0).
  virtual bool IsEntered() const = 0;
  virtual void Enter(bool withTransition, Callback callback) = 0;
  // (A bool exactly: a lambda must pick the callback form.)
  template <std::same_as<bool> B>
  void Enter(B withTransition) {
    Enter(withTransition, nullptr);
  }
  void Enter(Callback callback) { Enter(true, std::move(callback)); }
  void Enter() { Enter(true, nullptr); }
  virtual void Exit(bool withTransition, Callback callback) = 0;
  void Exit(Callback callback) { Exit(true, std::move(callback)); }
  template <std::same_as<bool> B>
  void Exit(B withTransition) {
    Exit(withTransition, nullptr);
  }
  void Exit() { Exit(true, nullptr); }
};

}  // namespace Velmarin
