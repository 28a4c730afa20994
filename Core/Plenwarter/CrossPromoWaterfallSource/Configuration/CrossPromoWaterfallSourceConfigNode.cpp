/*
 * Derives the server address and the list of ad formats from the public fields on each call, so a
 * changed field counts from the next call.
 */
#include "Core/Plenwarter/CrossPromoWaterfallSource/Configuration/CrossPromoWaterfallSourceConfigNode.h"

#include "Core/Modules/Logger/Log.h"

namespace Velmarin::CrossPromo::WaterfallSource {

CrossPromoWaterfallSourceConfigNode::CrossPromoWaterfallSourceConfigNode() = default;
CrossPromoWaterfallSourceConfigNode::~CrossPromoWaterfallSourceConfigNode() = default;

std::string CrossPromoWaterfallSourceConfigNode::ServiceUrl() const {
  if (useProductionServer) return std::string(ProductionServerUrl);
  // A missing address and an empty one are treated alike.
  if (customServerUrl && !customServerUrl->empty()) return *customServerUrl;
  Log::Warning("Custom server url is empty. Will use production server url instead.");
  return std::string(ProductionServerUrl);
}

// The names follow this fixed order, not that of the fields: rewarded precedes interstitial.
// queryForMoreGames adds nothing here, and with every format off the list is empty.
std::vector<std::string> CrossPromoWaterfallSourceConfigNode::GetSupportedAdUnits() const {
  std::vector<std::string> adUnits;
  if (queryForBanners) adUnits.emplace_back("banner");
  if (queryForEmbeddedSquare) adUnits.emplace_back("embedded");
  if (queryForRewarded) adUnits.emplace_back("rewarded");
  if (queryForInterstitials) adUnits.emplace_back("interstitial");
  if (queryForInteractiveIcons) adUnits.emplace_back("interactiveIcons");
  return adUnits;
}

}  // namespace Velmarin::CrossPromo::WaterfallSource
