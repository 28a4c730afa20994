#pragma once
// The display classes a tablet test reaches from the activity, simulated:
//
//   DisplayMetrics metrics = new DisplayMetrics();
//   activity.getWindowManager().getDefaultDisplay().getMetrics(metrics);
//   float xdpi = metrics.xdpi, ydpi = metrics.ydpi;   // fields, as are widthPixels, heightPixels, density
//
// android.util.DisplayMetrics (a new one is all zero), android.view.WindowManager and
// android.view.Display (getMetrics fills the metrics with the simulated screen), and the
// activity's getWindowManager(). The simulated screen is a phone (1080 x 2400 pixels at 420
// dpi) unless `SetScreen` says otherwise. Thread-safe.

#include <cstdint>
#include <memory>

namespace Android {
class JavaClassRegistry;
class JavaInstance;
}

namespace Android::Java {

class DisplayClasses {
 public:
  static constexpr const char* DisplayMetricsClassName = "android.util.DisplayMetrics";
  static constexpr const char* WindowManagerClassName = "android.view.WindowManager";
  static constexpr const char* DisplayClassName = "android.view.Display";

  struct Screen {
    std::int32_t widthPixels = 1080;
    std::int32_t heightPixels = 2400;
    float xdpi = 420.0f;
    float ydpi = 420.0f;
    float density = 2.625f;
  };

  // The three classes; the activity's getWindowManager() is registered with the activity.
  static void Register(JavaClassRegistry& registry);
  // The activity's window manager (android.app.Activity.getWindowManager()).
  static std::shared_ptr<JavaInstance> NewWindowManager();
  static void SetScreen(Screen screen);
  static Screen CurrentScreen();
  static void Reset() { SetScreen(Screen()); }
};

}  // namespace Android::Java
