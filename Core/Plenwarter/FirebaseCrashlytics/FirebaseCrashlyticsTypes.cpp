/*
 * Registers the Android crash-reporting service with the type system, giving its base, its
 * interface and the service it requires.
 */
#include "Core/Plenwarter/FirebaseCrashlytics/FirebaseCrashlyticsTypes.h"

#include <string>
#include <vector>

#include "Core/Modules/Foundation/Services/CoreService.h"
#include "Core/Modules/Foundation/Services/Initialization/RequiredServicesAttribute.h"
#include "Core/Modules/ServicesFacade/Interfaces/Firebase/IFirebaseService.h"
#include "Core/Plenwarter/FirebaseCrashlytics/AndroidFirebaseCrashlyticsService.h"

namespace Velmarin::Firebase {

void RegisterCrashlyticsTypes(System::TypeRegistrar& r) {
  // The required service is named by the full name of its registered type rather than by a
  // literal, so the two cannot drift apart.
  r.Class<AndroidFirebaseCrashlyticsService>("Velmarin.Firebase.AndroidFirebaseCrashlyticsService")
      .Base<CoreService>()
      .Implements<IFirebaseCrashlyticsService>()
      .With<RequiredServicesAttribute>(std::vector<std::string>{System::Type::Of<IFirebaseService>().FullName()});
}

}  // namespace Velmarin::Firebase
