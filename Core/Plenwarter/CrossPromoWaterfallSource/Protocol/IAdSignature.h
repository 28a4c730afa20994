#pragma once
// A signed ad attribution of the other mobile platform (its store's install attribution).

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/Runtime/Object.h"

namespace Velmarin::CrossPromo::WaterfallSource {

class IAdSignature : public virtual System::Object {
 public:
  ~IAdSignature() override = default;
  virtual std::optional<std::string> Signature() const = 0;
  virtual std::optional<std::string> Nonce() const = 0;
  virtual std::int64_t Timestamp() const = 0;
  virtual std::uint16_t CampaignId() const = 0;
  virtual std::optional<std::string> PromotedAppId() const = 0;
  virtual std::optional<std::string> PromotingAppId() const = 0;
};

}  // namespace Velmarin::CrossPromo::WaterfallSource
