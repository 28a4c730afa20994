#pragma once
// The consent platform's answer, read with the SDK's JSON serializer:
//
//   {"consents":[{"templateId":"42vRvlulK96R-F","status":true}],"shouldCollectConsent":true}
//
// - "consents": one element per consent template (an empty list when absent): the
//   template id of the service and the user's choice for it.
// - "shouldCollectConsent": whether the platform wants consent collected (only logged).
//
// `ToConsentViewResult`: one Legal consent per element, in order, keyed by the template id,
// Granted for true and Denied for false; no error.

#include <string>
#include <vector>

#include "Core/Modules/ServicesFacade/Interfaces/Privacy/ConsentViewResult.h"
#include "Platform/Runtime/FieldList.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::Privacy::Usercentrics {

class UsercentricsConsent : public System::Object {
 public:
  std::string templateId;
  bool status = false;

  static void VisitFields(System::FieldList<UsercentricsConsent>& f) {
    f.Public("templateId", &UsercentricsConsent::templateId);
    f.Public("status", &UsercentricsConsent::status);
  }
};

class UsercentricsConsentResult : public System::Object {
 public:
  std::vector<UsercentricsConsent> consents;
  bool shouldCollectConsent = false;

  ConsentViewResult ToConsentViewResult() const {
    std::vector<Consent> converted;
    converted.reserve(consents.size());
    for (const UsercentricsConsent& consent : consents) {
      converted.emplace_back(ConsentType::Legal, consent.templateId,
                             consent.status ? ConsentStatus::Granted : ConsentStatus::Denied);
    }
    return ConsentViewResult(std::move(converted));
  }

  static void VisitFields(System::FieldList<UsercentricsConsentResult>& f) {
    f.Public("consents", &UsercentricsConsentResult::consents);
    f.Public("shouldCollectConsent", &UsercentricsConsentResult::shouldCollectConsent);
  }
};

}  // namespace Velmarin::Privacy::Usercentrics
