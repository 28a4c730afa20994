#pragma once
// The result of a show of the Interstitial format.
//
// Declared attributes (type registration): AdUnitNameAttribute("Interstitial").

#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdResult.h"

namespace Velmarin::Advertisements {

class IInterstitialAdResult : public virtual IAdResult {
 public:
  ~IInterstitialAdResult() override = default;
};

}  // namespace Velmarin::Advertisements
