#pragma once
// The simulated classes of the publisher's Android library that the SDK's platform services
// call (the consent platform's bridge, the advertising-id reader, the review component), the
// Java runtime's java.util.Locale and the display classes (DisplayMetrics, WindowManager,
// Display; the activity's getWindowManager() comes with the activity). The program's start-up list (and tests) call this
// once; registering again replaces the classes with equal ones.

namespace Android {
class JavaClassRegistry;
}

namespace Android::Java {

void RegisterPlatformServicesClasses(JavaClassRegistry& registry);

}  // namespace Android::Java
