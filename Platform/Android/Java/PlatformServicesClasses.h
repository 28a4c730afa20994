#pragma once
// The simulated classes of the publisher's Android library that the SDK's platform services
// call (the consent platform's bridge, the advertising-id reader, the review component) and
// the Java runtime's java.util.Locale. The program's start-up list (and tests) call this
// once; registering again replaces the classes with equal ones.

namespace Android {
class JavaClassRegistry;
}

namespace Android::Java {

void RegisterPlatformServicesClasses(JavaClassRegistry& registry);

}  // namespace Android::Java
