/*
 * Simulates the chain from window manager to display to metrics, answered from one process-wide
 * screen. getDefaultDisplay makes a new display at each call, and getMetrics copies CurrentScreen
 * into the caller's metrics object, whose fields then read that copy. Metrics filled earlier
 * therefore keep their numbers after SetScreen until getMetrics is called on them again.
 */
#include "Platform/Android/Java/DisplayClasses.h"

#include <memory>
#include <mutex>

#include "Platform/Android/AndroidJavaException.h"
#include "Platform/Android/JavaClass.h"
#include "Platform/Android/JavaClassRegistry.h"
#include "Platform/Android/JavaInstance.h"

namespace Android::Java {

namespace {

class DisplayMetricsInstance : public JavaInstance {
 public:
  DisplayMetricsInstance() : JavaInstance(DisplayClasses::DisplayMetricsClassName) {}
  // The zeros override the phone defaults of Screen; without them a new metrics object would read
  // 1080 x 2400 before getMetrics was called.
  DisplayClasses::Screen values{0, 0, 0.0f, 0.0f, 0.0f};
};

// Holds no values, since getMetrics reads the shared screen; that is why a new object for each
// call is enough.
class DisplayInstance : public JavaInstance {
 public:
  DisplayInstance() : JavaInstance(DisplayClasses::DisplayClassName) {}
};

class WindowManagerInstance : public JavaInstance {
 public:
  WindowManagerInstance() : JavaInstance(DisplayClasses::WindowManagerClassName) {}
};

struct ScreenState {
  std::mutex mutex;
  DisplayClasses::Screen screen;
};

ScreenState& State() {
  static ScreenState state;
  return state;
}

}  // namespace

void DisplayClasses::Register(JavaClassRegistry& registry) {
  JavaClass metrics(DisplayMetricsClassName);
  metrics.AddConstructor({}, [](JavaArguments) { return std::make_shared<DisplayMetricsInstance>(); });
  metrics.AddFieldOf<DisplayMetricsInstance>("widthPixels", JavaTypeRef::Int(),
                                             [](DisplayMetricsInstance& self) { return JavaValue(self.values.widthPixels); });
  metrics.AddFieldOf<DisplayMetricsInstance>("heightPixels", JavaTypeRef::Int(),
                                             [](DisplayMetricsInstance& self) { return JavaValue(self.values.heightPixels); });
  metrics.AddFieldOf<DisplayMetricsInstance>("xdpi", JavaTypeRef::Float(),
                                             [](DisplayMetricsInstance& self) { return JavaValue(self.values.xdpi); });
  metrics.AddFieldOf<DisplayMetricsInstance>("ydpi", JavaTypeRef::Float(),
                                             [](DisplayMetricsInstance& self) { return JavaValue(self.values.ydpi); });
  metrics.AddFieldOf<DisplayMetricsInstance>("density", JavaTypeRef::Float(),
                                             [](DisplayMetricsInstance& self) { return JavaValue(self.values.density); });
  registry.Register(std::move(metrics));

  JavaClass display(DisplayClassName);
  display.AddMethod("getMetrics", {JavaTypeRef::Object(DisplayMetricsClassName)}, JavaTypeRef::Void(),
                    [](JavaInstance&, JavaArguments args) -> JavaValue {
                      // The cast gives null both for a null object and for one of another class,
                      // so either ends in the same Java exception.
                      const auto target = std::dynamic_pointer_cast<DisplayMetricsInstance>(args[0].AsObject());
                      if (!target) throw AndroidJavaException("java.lang.NullPointerException", "outMetrics");
                      target->values = CurrentScreen();
                      return JavaValue();
                    });
  registry.Register(std::move(display));

  JavaClass windowManager(WindowManagerClassName);
  windowManager.AddMethod("getDefaultDisplay", {}, JavaTypeRef::Object(DisplayClassName), [](JavaInstance&, JavaArguments) {
    return JavaValue(std::shared_ptr<JavaInstance>(std::make_shared<DisplayInstance>()));
  });
  registry.Register(std::move(windowManager));
}

std::shared_ptr<JavaInstance> DisplayClasses::NewWindowManager() { return std::make_shared<WindowManagerInstance>(); }

// Replaces all five values under one lock, so a reader never sees the width of one screen with the
// height of another. Density is stored as given, not worked out from the dpi: a 320 dpi screen
// must bring its own 2.0 (320 / 160), or the default 2.625 stays.
void DisplayClasses::SetScreen(Screen screen) {
  std::lock_guard lock(State().mutex);
  State().screen = screen;
}

DisplayClasses::Screen DisplayClasses::CurrentScreen() {
  std::lock_guard lock(State().mutex);
  return State().screen;
}

}  // namespace Android::Java
