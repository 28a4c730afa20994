/*
 * Puts the module's classes into the type registry, from which the back end is later found by
 * contract and not by name.
 */
#include "Core/Plenwarter/FirebaseSdk/FirebaseSdkTypes.h"

#include <string>
#include <vector>

#include "Core/Modules/Foundation/Services/CoreService.h"
#include "Core/Modules/Foundation/Services/Initialization/RequiredServicesAttribute.h"
#include "Core/Modules/ServicesFacade/Interfaces/Privacy/IConsentService.h"
#include "Core/Plenwarter/FirebaseSdk/Android/AndroidFirebase.h"
#include "Core/Plenwarter/FirebaseSdk/FirebaseService.h"
#include "Core/Plenwarter/FirebaseSdk/IFirebase.h"

namespace Velmarin::Firebase {

void RegisterTypes(System::TypeRegistrar& r) {
  r.Interface<IFirebase>("Velmarin.Firebase.IFirebase");
  // This entry is what `BackendLookup<IFirebase>` finds; without a class that implements the
  // contract, its `Get` throws at each call.
  r.Class<AndroidFirebase>("Velmarin.Firebase.AndroidFirebase").Implements<IFirebase>();
  r.Class<FirebaseService>("Velmarin.Firebase.FirebaseService")
      .Base<CoreService>()
      .Implements<IFirebaseService>()
      .With<RequiredServicesAttribute>(std::vector<std::string>{System::Type::Of<Privacy::IConsentService>().FullName()});
}

}  // namespace Velmarin::Firebase
