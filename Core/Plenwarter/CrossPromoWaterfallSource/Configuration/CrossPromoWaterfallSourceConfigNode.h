#pragma once
// The waterfall source's configuration, node "CrossPromoWaterfallSourceConfigNode":
//
//   "CrossPromoWaterfallSourceConfigNode": {
//     "useProductionServer": true, "customServerUrl": null,     // which server is asked
//     "queryForBanners": true, "queryForEmbeddedSquare": true, "queryForInterstitials": true,
//     "queryForRewarded": true, "queryForMoreGames": false, "queryForInteractiveIcons": true,
//     "bannerHtmlContainer": "https://.../templates/banner-container.html",
//     "emulateTargetStore": false, "emulatedTargetStore": 0      // debug builds only
//   }
//
// A local server (App/CrossPromoServer) is reached with "useProductionServer": false and
// "customServerUrl": "http://127.0.0.1:8787".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Modules/EngineToolkit/Config/ConfigNode.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/Configuration/EmulatedStore.h"
#include "Platform/Runtime/FieldList.h"

namespace Velmarin::CrossPromo::WaterfallSource {

class CrossPromoWaterfallSourceConfigNode : public Config::ConfigNode {
 public:
  static constexpr std::string_view ConfigKey = "CrossPromoWaterfallSourceConfigNode";
  static constexpr std::string_view ProductionServerUrl = "https://crosspromo.tarnvik.example";
  static constexpr std::string_view DefaultBannerHtmlContainer =
      "https://assets.tarnvik.example/templates/banner-container.html";
  static constexpr std::string_view QueueApiRoute = "/api/runtime/queue";
  static constexpr std::string_view MoreGamesApiRoute = "/api/runtime/MoreGamesQueue";
  static constexpr std::string_view SkAdNSignatureApiRoute = "api/get-skad-signature";
  static constexpr std::string_view WhitelistsApiRoute = "api/Whitelists/{productId}";

  CrossPromoWaterfallSourceConfigNode();
  ~CrossPromoWaterfallSourceConfigNode() override;

  std::string Key() const override { return std::string(ConfigKey); }

  // The production endpoint, or the custom address when it is chosen and set (an empty one
  // logs a Warning and falls back to production).
  std::string ServiceUrl() const;
  std::string MoreGamesServiceUrl() const { return ServiceUrl(); }
  // "banner", "embedded", "rewarded", "interstitial", "interactiveIcons" for each enabled
  // format, in that order.
  std::vector<std::string> GetSupportedAdUnits() const;

  bool useProductionServer = true;
  std::optional<std::string> customServerUrl;
  bool queryForBanners = true;
  bool queryForEmbeddedSquare = true;
  bool queryForInterstitials = true;
  bool queryForRewarded = true;
  bool queryForMoreGames = false;
  bool queryForInteractiveIcons = true;
  bool useDifferentAppIdInEditor = false;
  std::optional<std::string> applicationIdentifier;
  // Superseded: the advertising-id module's configuration sets the editor's identifier.
  std::optional<std::string> editorIdfa = std::string("11122233-0000-0000-0000-000000000000");
  std::optional<std::string> bannerHtmlContainer = std::string(DefaultBannerHtmlContainer);
  bool emulateTargetStore = false;
  EmulatedStore emulatedTargetStore = EmulatedStore::GooglePlay;

  static void VisitFields(System::FieldList<CrossPromoWaterfallSourceConfigNode>& f) {
    using N = CrossPromoWaterfallSourceConfigNode;
    f.Public("useProductionServer", &N::useProductionServer);
    f.Public("customServerUrl", &N::customServerUrl);
    f.Public("queryForBanners", &N::queryForBanners);
    f.Public("queryForEmbeddedSquare", &N::queryForEmbeddedSquare);
    f.Public("queryForInterstitials", &N::queryForInterstitials);
    f.Public("queryForRewarded", &N::queryForRewarded);
    f.Public("queryForMoreGames", &N::queryForMoreGames);
    f.Public("queryForInteractiveIcons", &N::queryForInteractiveIcons);
    f.Public("useDifferentAppIdInEditor", &N::useDifferentAppIdInEditor);
    f.Public("applicationIdentifier", &N::applicationIdentifier);
    f.Public("editorIdfa", &N::editorIdfa);
    f.Public("bannerHtmlContainer", &N::bannerHtmlContainer);
    f.Public("emulateTargetStore", &N::emulateTargetStore);
    f.Public("emulatedTargetStore", &N::emulatedTargetStore);
  }
};

}  // namespace Velmarin::CrossPromo::WaterfallSource
