#pragma once
// The core service of the publisher's own ad network. It owns one controller per ad format,
// the creative prefetch, the installed-app filter, the click and impression targets and the
// waterfall source that fills the controllers' placement queues from the server. Found by
// its class (`Core::GetService<CrossPromoService>()`); it has no identifying contract.
//
// Start: reads the node "CrossPromo", sets the prefetch's download limit, makes the filter
// (the first concrete IAdFilter of the registry), the waterfall source (by the full type
// name in the node), the impression targets (highest priority first) and the click targets
// (every concrete IClickTarget, taken out highest priority first), initializes the
// controllers and, with `prepareQueuesOnInit`, starts filling the queues. A missing node,
// an empty or unusable source type leave it unstarted with an error line; a missing filter
// lets every ad pass the installed-app test.
//
// Requires the assets service; starts after the consent, advertising-identifier and
// application-metadata services. Main thread.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Modules/CrossPromo/Configuration/CrossPromoConfigNode.h"
#include "Core/Modules/CrossPromo/Controllers/MoreGamesController.h"
#include "Core/Modules/CrossPromo/Filter/IAdFilter.h"
#include "Core/Modules/CrossPromo/Model/AdData.h"
#include "Core/Modules/CrossPromo/Prefetch/AssetsDownloadManager.h"
#include "Core/Modules/CrossPromo/Queues/IAdUnitController.h"
#include "Core/Modules/CrossPromo/Targets/IClickTarget.h"
#include "Core/Modules/CrossPromo/Targets/IImpressionTarget.h"
#include "Core/Modules/CrossPromo/Utility/PriorityQueue.h"
#include "Core/Modules/CrossPromo/WaterfallSource/IWaterfallsSource.h"
#include "Core/Modules/Foundation/Services/ICoreService.h"
#include "Platform/Runtime/Tasks/Task.h"
#include "Platform/Runtime/Threading/CancellationTokenSource.h"
#include "Platform/Runtime/Type.h"

namespace Velmarin::CrossPromo {

class CrossPromoService : public virtual ICoreService {
 public:
  static constexpr std::string_view ZeroAdvertisingId = "00000000-0000-0000-0000-000000000000";

  CrossPromoService();
  ~CrossPromoService() override;

  bool IsInitialized() const override { return isInitialized_; }

  // Starts filling the queues; only the first call of a service object does anything.
  void PrepareQueues();

  bool IsAdAvailable(AdUnit adUnit);
  bool IsAdAvailable(AdUnit adUnit, const std::optional<std::string>& placement);
  std::shared_ptr<IAd> GetAd(AdUnit adUnit);
  std::shared_ptr<IAd> GetAd(AdUnit adUnit, const std::optional<std::string>& placement);

  // The same for the ad class T ("Velmarin.CrossPromo.Banner", ...).
  template <class T>
  bool IsAdAvailable(const std::optional<std::string>& placement) {
    if (IsNullOrEmpty(placement)) return false;
    return IsAdAvailable(ConvertTypeToAdUnit(System::Type::Of<T>()), placement);
  }
  template <class T>
  bool IsAdAvailable() {
    return IsAdAvailable(ConvertTypeToAdUnit(System::Type::Of<T>()));
  }
  template <class T>
  std::shared_ptr<T> GetAd(const std::optional<std::string>& placement) {
    return std::dynamic_pointer_cast<T>(GetAd(ConvertTypeToAdUnit(System::Type::Of<T>()), placement));
  }
  template <class T>
  std::shared_ptr<T> GetAd() {
    return std::dynamic_pointer_cast<T>(GetAd(ConvertTypeToAdUnit(System::Type::Of<T>())));
  }
  template <class T>
  std::vector<std::shared_ptr<T>> GetAdsInBulk(std::int32_t count) {
    std::vector<std::shared_ptr<T>> ads;
    for (std::int32_t i = 0; i < count; ++i) ads.push_back(GetAd<T>());
    return ads;
  }

  // The controller of a unit; an argument-out-of-range error ("adUnit") outside 0 to 5.
  std::shared_ptr<IAdUnitController> GetAdUnitController(AdUnit adUnit) const;
  // The unit's settings of the node; none without the node.
  std::shared_ptr<AdUnitConfiguration> GetAdUnitConfiguration(AdUnit adUnit) const;
  // Banner 1, EmbeddedSquare 0, Interstitial 2, Rewarded 3, MoreGames 4, InteractiveIcon 5
  // by the exact class; any other class is an ArgumentException "Unsupported ad type: {0}".
  static AdUnit ConvertTypeToAdUnit(const System::Type& type);
  // The full names of the ad classes, in the order ConvertTypeToAdUnit tests them.
  static const std::array<std::pair<std::string_view, AdUnit>, 6>& AdClassNames();

  // Click chain: the click targets from the highest priority down (equal priorities in the
  // order they were made) until one answers true; a target's error is a Warning and the next
  // one is tried. False only when no target took the click.
  [[nodiscard]] System::Threading::Tasks::Task<bool> ExecuteClickAsync(AdUnit adUnit, std::shared_ptr<IAdInfo> info);
  // The split form for one app of a page with several: the page's tracking addresses,
  // prepared by the snapshot's tracking events (as they are without one).
  [[nodiscard]] System::Threading::Tasks::Task<bool> ExecuteClickAsync(AdUnit adUnit, std::shared_ptr<IAdInfo> adInfo,
                                                                       std::string appId,
                                                                       std::vector<std::string> eventEndpoints);
  // Impression chain, left to run: with `doAdvanceQueue` the unit's queue of the ad's
  // placement moves on first; then the impression targets in order until one answers true.
  // The first target error ends the chain with a Warning.
  void ExecuteImpression(AdUnit adUnit, std::shared_ptr<IAdInfo> info, bool doAdvanceQueue);
  // The split form: the page's addresses, prepared as for the split click; never moves a
  // queue; a target's error is a Warning and the next target is tried.
  void ExecuteImpression(std::shared_ptr<IAdInfo> adInfo, std::vector<std::string> impressionEndpoints);
  // The click targets in the order the click chain runs them.
  std::vector<std::shared_ptr<IClickTarget>> ClickTargetsInOrder() const;

  bool IsFullscreenAdCurrentlyDisplayed() const;
  // The HTTP client's process-wide offline flag.
  static bool IsAppOffline();

  // The advertising identifier, refreshed from the advertising-identifier service when it
  // answers with a usable one; else the last one obtained (all zeros before any).
  [[nodiscard]] System::Threading::Tasks::Task<std::string> GetAdvertisingId();
  const std::string& CachedAdvertisingId() const { return cachedAdvertisingId_; }

  // The installed-app test.
  bool CanShowAd(const std::shared_ptr<IAdFilterArgs>& args);
  bool CanShowAd(const AdData& adData);

  CrossPromo::AssetsDownloadManager& AssetsDownloadManager() const { return *assetsDownloadManager_; }
  const std::shared_ptr<CrossPromo::AssetsDownloadManager>& AssetsDownloadManagerPtr() const {
    return assetsDownloadManager_;
  }
  const std::shared_ptr<IAdFilter>& AdFilter() const { return adFilter_; }
  void SetAdFilter(std::shared_ptr<IAdFilter> filter) { adFilter_ = std::move(filter); }
  const std::shared_ptr<IWaterfallsSource>& WaterfallsSource() const { return waterfallsSource_; }
  const std::shared_ptr<CrossPromoConfigNode>& ConfigNode() const { return configNode_; }
  // Highest priority first.
  const std::vector<std::shared_ptr<IImpressionTarget>>& ImpressionTargets() const { return impressionTargets_; }
  const PriorityQueue<std::shared_ptr<IClickTarget>>& ClickTargets() const { return clickTargets_; }
  const std::shared_ptr<MoreGamesController>& MoreGames() const { return moreGamesController_; }

 protected:
  void InitializeService() override;
  void DeinitializeService() override;

 private:
  System::Threading::Tasks::Task<void> RunPlainImpression(AdUnit adUnit, std::shared_ptr<IAdInfo> info,
                                                          bool doAdvanceQueue);
  System::Threading::Tasks::Task<void> RunSplitImpression(std::shared_ptr<IAdInfo> adInfo,
                                                          std::vector<std::string> impressionEndpoints);
  System::Threading::Tasks::Task<std::string> FetchAdvertisingId(System::Threading::CancellationToken lifetime);

  std::shared_ptr<CrossPromoConfigNode> configNode_;
  std::shared_ptr<IAdUnitController> embeddedSquareController_;
  std::shared_ptr<IAdUnitController> interstitialController_;
  std::shared_ptr<IAdUnitController> bannerController_;
  std::shared_ptr<IAdUnitController> rewardedController_;
  std::shared_ptr<MoreGamesController> moreGamesController_;
  std::shared_ptr<IAdUnitController> interactiveIconsController_;
  std::shared_ptr<IWaterfallsSource> waterfallsSource_;
  std::string cachedAdvertisingId_ = std::string(ZeroAdvertisingId);
  std::vector<std::shared_ptr<IImpressionTarget>> impressionTargets_;
  PriorityQueue<std::shared_ptr<IClickTarget>> clickTargets_;
  bool areQueuesPrepared_ = false;
  bool isInitialized_ = false;
  std::shared_ptr<IAdFilter> adFilter_;
  std::shared_ptr<CrossPromo::AssetsDownloadManager> assetsDownloadManager_;
  System::Threading::CancellationTokenSource lifetime_;
};

}  // namespace Velmarin::CrossPromo
