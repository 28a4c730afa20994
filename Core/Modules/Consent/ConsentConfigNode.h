#pragma once
// The node "consent": which consent view asks for which kinds of consent, and whether the
// consent service asks at its start.
//
//   "consent": { "consentTypeViewConfigurations": [
//     { "consentType": 1, "consentViewTypeName": "Velmarin.Privacy.Usercentrics.UsercentricsConsentView",
//       "askForConsentAutomatically": true },
//     { "consentType": 2, "consentViewTypeName": "Velmarin.AdvertisingId.AdvertisingIdentifierConsentView",
//       "askForConsentAutomatically": true } ] }
//
// - `consentType`: the kinds of consent the row asks for (flags: Legal 1, AdvertisingIdentifier 2).
// - `consentViewTypeName`: the full type name of an IConsentView class (former names
//   resolve too); empty when the row has no view. A row of exactly AdvertisingIdentifier
//   with no view declares that the app asks no such consent (its status is Unavailable).
// - `askForConsentAutomatically`: ask for the row's kinds when the service starts.

#include <string>
#include <string_view>
#include <vector>

#include "Core/Modules/EngineToolkit/Config/ConfigNode.h"
#include "Core/Modules/ServicesFacade/Interfaces/Privacy/ConsentType.h"
#include "Platform/Runtime/FieldList.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::Privacy {

class ConsentTypeViewConfiguration : public System::Object {
 public:
  ConsentType consentType = ConsentType::None;
  std::string consentViewTypeName;
  bool askForConsentAutomatically = false;

  static void VisitFields(System::FieldList<ConsentTypeViewConfiguration>& f) {
    f.Public("consentType", &ConsentTypeViewConfiguration::consentType);
    f.Public("consentViewTypeName", &ConsentTypeViewConfiguration::consentViewTypeName);
    f.Public("askForConsentAutomatically", &ConsentTypeViewConfiguration::askForConsentAutomatically);
  }
};

class ConsentConfigNode : public Config::ConfigNode {
 public:
  static constexpr std::string_view ConfigKey = "consent";

  std::string Key() const override { return std::string(ConfigKey); }

  std::vector<ConsentTypeViewConfiguration> consentTypeViewConfigurations;

  static void VisitFields(System::FieldList<ConsentConfigNode>& f) {
    f.Public("consentTypeViewConfigurations", &ConsentConfigNode::consentTypeViewConfigurations);
  }
};

}  // namespace Velmarin::Privacy
