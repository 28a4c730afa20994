/*
 * Passes one registry to the Register function of each platform service class and of the locale,
 * so a class joining this group needs its own call here.
 */
#include "Platform/Android/Java/PlatformServicesClasses.h"

#include "Platform/Android/Java/CoreUsercentrics.h"
#include "Platform/Android/Java/GoogleAdvertisingId.h"
#include "Platform/Android/Java/JavaLocale.h"
#include "Platform/Android/Java/RateMe.h"

namespace Android::Java {

void RegisterPlatformServicesClasses(JavaClassRegistry& registry) {
  JavaLocale::Register(registry);
  CoreUsercentrics::Register(registry);
  GoogleAdvertisingId::Register(registry);
  RateMe::Register(registry);
}

}  // namespace Android::Java
