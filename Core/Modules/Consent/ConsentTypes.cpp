/*
 * Binds each C++ type of the consent module to a fixed full name and records its base, interface
 * and attribute where it has them, all through the registrar passed in. The names are plain
 * strings apart from the C++ identifiers, so renaming a class does not change them.
 */
#include "Core/Modules/Consent/ConsentTypes.h"

#include "Core/Modules/Consent/ConsentConfigNode.h"
#include "Core/Modules/Consent/ConsentService.h"
#include "Core/Modules/Consent/IConsentView.h"
#include "Core/Modules/Foundation/Services/Initialization/RequiredServicesAttribute.h"

namespace Velmarin::Privacy {

void RegisterTypes(System::TypeRegistrar& r) {
  r.Enum<ConsentType>("Velmarin.Privacy.ConsentType");
  r.Enum<ConsentStatus>("Velmarin.Privacy.ConsentStatus");
  r.Interface<IConsentView>("Velmarin.Privacy.IConsentView");
  r.Class<ConsentTypeViewConfiguration>("Velmarin.Privacy.ConsentTypeViewConfiguration");
  r.Class<ConsentConfigNode>("Velmarin.Privacy.ConsentConfigNode").Base<Config::ConfigNode>();
  // An empty list of required services: the container starts it early.
  r.Class<ConsentService>("Velmarin.Privacy.ConsentService")
      .Base<CoreService>()
      .Implements<IConsentService>()
      .With<RequiredServicesAttribute>();
}

}  // namespace Velmarin::Privacy
