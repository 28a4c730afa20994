/*
 * Holds the answered signature as flat fields and hands them out through the getters of
 * IAdSignature, so a consumer needs to know neither the JSON keys nor this class.
 */
#pragma once
// The other mobile platform's ad signature as the server answers it, with snake_case JSON
// keys; its text form is its JSON. Never requested on Android.

#include <cstdint>
#include <optional>
#include <string>

#include "Core/Modules/JsonSerializer/SerializeToJsonAsAttribute.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/Protocol/IAdSignature.h"
#include "Platform/Runtime/FieldList.h"

namespace Velmarin::CrossPromo::WaterfallSource {

class SignResponse : public virtual IAdSignature {
 public:
  std::optional<std::string> promotedAppId;
  std::optional<std::string> sourceAppId;
  std::optional<std::string> nonce;
  std::optional<std::string> signature;
  // Unsigned 16 bits, so 0 to 65535; 0 is also the value before anything is read.
  std::uint16_t campaignId = 0;
  std::int64_t timestamp = 0;
  // Has no getter here, so a holder of the interface alone does not see it.
  std::optional<std::string> adNetworkSourceIdentifier;

  std::optional<std::string> Signature() const override { return signature; }
  std::optional<std::string> Nonce() const override { return nonce; }
  std::int64_t Timestamp() const override { return timestamp; }
  std::uint16_t CampaignId() const override { return campaignId; }
  std::optional<std::string> PromotedAppId() const override { return promotedAppId; }
  // The interface says promoting where the field and the JSON key say source; it is the same
  // value.
  std::optional<std::string> PromotingAppId() const override { return sourceAppId; }

  std::string ToString() const override;

  static void VisitFields(System::FieldList<SignResponse>& f) {
    using Serialization::Json::SerializeToJsonAsAttribute;
    // The two app keys lack the _id ending that SignRequest uses (promoted_app_id, source_app_id),
    // so the mappings cannot be shared.
    f.Public("promotedAppId", &SignResponse::promotedAppId).With<SerializeToJsonAsAttribute>("promoted_app");
    f.Public("sourceAppId", &SignResponse::sourceAppId).With<SerializeToJsonAsAttribute>("source_app");
    f.Public("nonce", &SignResponse::nonce).With<SerializeToJsonAsAttribute>("nonce");
    f.Public("signature", &SignResponse::signature).With<SerializeToJsonAsAttribute>("signature");
    f.Public("campaignId", &SignResponse::campaignId).With<SerializeToJsonAsAttribute>("campaign_id");
    f.Public("timestamp", &SignResponse::timestamp).With<SerializeToJsonAsAttribute>("timestamp");
    // This key is camelCase, unlike its neighbours; changing its spelling would change the key
    // that is read.
    f.Public("adNetworkSourceIdentifier", &SignResponse::adNetworkSourceIdentifier)
        .With<SerializeToJsonAsAttribute>("adNetworkSourceIdentifier");
  }
};

}  // namespace Velmarin::CrossPromo::WaterfallSource
