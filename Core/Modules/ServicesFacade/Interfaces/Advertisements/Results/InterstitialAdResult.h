#pragma once
// The result of a show of the Interstitial format.

#include <string>

#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IInterstitialAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Results/AdResultBase.h"

namespace Velmarin::Advertisements {

class InterstitialAdResult : public AdResultBase, public virtual IInterstitialAdResult {
 public:
  explicit InterstitialAdResult(std::string placement) : AdResultBase(std::move(placement)) {}
  ~InterstitialAdResult() override = default;
};

}  // namespace Velmarin::Advertisements
