#pragma once
// The fullscreen announcements of the rewarded and interstitial units: just before the ad
// shows (a WillShow listener) the event bus gets FullscreenAdShownEvent, and at the end of the
// show (a Finished listener, also after a failed show) FullscreenAdHiddenEvent, so that the
// banner and More Games units step aside meanwhile and `FullscreenAdShown` reports true and
// false. The host (the advertisements service) is looked up at each announcement.
//
// A failing announcement at the end of the show is logged and goes no further, so the
// player's result callback, the controller's StateChanged(Finished) and the next preparation
// still follow.

#include <string>

#include "Core/Modules/Advertisements/Controllers/AdUnitController.h"
#include "Core/Modules/Advertisements/Controllers/IAdUnitControllerHost.h"
#include "Core/Modules/Logger/Log.h"
#include "Platform/Runtime/Exception.h"

namespace Velmarin::Advertisements {

class FullscreenAnnouncements {
 public:
  FullscreenAnnouncements() = delete;

  // Subscribes the two listeners; call from the controller's constructor, after the base's
  // own first listeners.
  template <class T>
  static void Subscribe(AdUnitController<T>& controller) {
    controller.WillShow().Add([] {
      if (const auto host = AdUnitControllerHost::Current()) host->RaiseFullscreenAdShownEvent();
    });
    controller.Finished().Add([&controller](const std::shared_ptr<T>&) {
      try {
        if (const auto host = AdUnitControllerHost::Current()) host->RaiseFullscreenAdHiddenEvent();
      } catch (...) {
        const auto exception = System::Exception::FromCurrent();
        Log::ErrorFormat("[{0}:{1}:{2}] Exception while announcing the end of a fullscreen ad {3}", "Advertisements",
                         std::string(controller.GetType().Name()), "Finished",
                         exception ? exception->Message() : std::string());
      }
    });
  }
};

}  // namespace Velmarin::Advertisements
