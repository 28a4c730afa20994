/*
 * Runs the publisher's own ads: it starts the parts named by the config node and the type
 * registry, then routes ad requests, clicks and impressions to them. InitializeService must
 * succeed before PrepareQueues can do anything, because only it sets the waterfall source.
 * Requests go from a unit to its controller, with the offline queue's name replacing the placement
 * when there is no network. Clicks and impressions walk target lists ordered by priority, as
 * coroutines working on their own copies, so a stop during an await does not disturb them.
 * DeinitializeService empties those lists and drops the config node.
 */
#include "Core/Modules/CrossPromo/CrossPromoService.h"

#include <algorithm>
#include <set>

#include "Core/Modules/CrossPromo/Controllers/BannerController.h"
#include "Core/Modules/CrossPromo/Controllers/EmbeddedSquareController.h"
#include "Core/Modules/CrossPromo/Controllers/IFullscreenAdController.h"
#include "Core/Modules/CrossPromo/Controllers/InteractiveIconsController.h"
#include "Core/Modules/CrossPromo/Controllers/InterstitialController.h"
#include "Core/Modules/CrossPromo/Controllers/RewardedController.h"
#include "Core/Modules/CrossPromo/Filter/AdFilterArgs.h"
#include "Core/Modules/CrossPromo/Networking/NetworkHandler.h"
#include "Core/Modules/CrossPromo/WaterfallSource/IMoreGamesWaterfallSource.h"
#include "Core/Modules/Foundation/Utility/ReflectionUtility.h"
#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacade/Interfaces/AdvertisingId/IAdvertisingIdService.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Platform/Engine/Application.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Format.h"
#include "Platform/Runtime/Tasks/WithCancellation.h"

namespace Velmarin::CrossPromo {

using Utility::ReflectionUtility;
using namespace System::Threading;
using namespace System::Threading::Tasks;

// The controllers receive a reference to a service still under construction: members follow the
// header's order, so the waterfall source, the click targets and the download manager do not exist
// yet. A controller's constructor may keep the reference but must not call through it.
CrossPromoService::CrossPromoService()
    : embeddedSquareController_(std::make_shared<EmbeddedSquareController>(*this)),
      interstitialController_(std::make_shared<InterstitialController>(*this)),
      bannerController_(std::make_shared<BannerController>(*this)),
      rewardedController_(std::make_shared<RewardedController>(*this)),
      moreGamesController_(std::make_shared<MoreGamesController>(*this)),
      interactiveIconsController_(std::make_shared<InteractiveIconsController>(*this)),
      assetsDownloadManager_(std::make_shared<CrossPromo::AssetsDownloadManager>()) {}

// Cancels the token that FetchAdvertisingId waits with, since that coroutine writes a member of
// this object after its await.
CrossPromoService::~CrossPromoService() { lifetime_.Cancel(); }

// Each early return leaves isInitialized_ false, and DeinitializeService then skips everything but
// the waterfall source. The order matters: targets and filter are ready before the controllers,
// and the controllers before any queue is filled.
void CrossPromoService::InitializeService() {
  if (const auto& config = Core::Config())
    configNode_ = config->GetDeserializedPropertyTree<CrossPromoConfigNode>(CrossPromoConfigNode::ConfigKey);
  if (!configNode_) {
    Log::ErrorFormat("Config {0} was null. This breaks {1} initialization.", "CrossPromoConfigNode", "CrossPromoService");
    return;
  }
  // Set before the controllers and queues start, so the limit is in place before they can ask for
  // downloads.
  assetsDownloadManager_->SetMaximumActiveDownloads(configNode_->maximumConcurrentDownloads);
  if (configNode_->waterfallsSource.empty()) {
    Log::Error("Could not initialize Cross-Promotion service. The waterfall source is not set!");
    return;
  }

  // Discards the filter of an earlier start, and also one given through SetAdFilter before this
  // point. Only the first registered type is tried; if its instance does not convert, no second
  // type is looked at.
  adFilter_ = nullptr;
  for (const System::Type* type : ReflectionUtility::GetInheritingTypes<IAdFilter>()) {
    adFilter_ = ReflectionUtility::CreateInstance(type).As<IAdFilter>();
    break;
  }
  // Not fatal, unlike a missing source: CanShowAd answers true while there is no filter.
  if (!adFilter_) Log::Error("Could not find IAdFilter type in cross promotion service.");

  // A constructor that throws and a type that is not an IWaterfallsSource both end as a null
  // source, so one check below covers both.
  std::shared_ptr<IWaterfallsSource> source;
  try {
    source = ReflectionUtility::CreateInstance(std::string_view(configNode_->waterfallsSource)).As<IWaterfallsSource>();
  } catch (const std::exception&) {
    source = nullptr;
  }
  if (!source) {
    Log::Error(
        "Could not initialize Cross-Promotion service. The waterfall source instance type is not assignable to "
        "IWaterfallsSource!");
    return;
  }
  // Stored only once known to be usable. The source is not initialized here; PrepareQueues does
  // that.
  waterfallsSource_ = std::move(source);

  impressionTargets_.clear();
  for (const System::Type* type : ReflectionUtility::GetInheritingTypes<IImpressionTarget>()) {
    if (auto target = ReflectionUtility::CreateInstance(type).As<IImpressionTarget>()) {
      impressionTargets_.push_back(target);
      target->Initialize();
    }
  }
  // Targets were initialized in registry order above; the sort decides only who is asked first. It
  // is stable, so priorities 1, 5, 5 become 5, 5, 1 with the two fives still in registry order.
  std::stable_sort(impressionTargets_.begin(), impressionTargets_.end(),
                   [](const auto& a, const auto& b) { return a->Priority() > b->Priority(); });

  if (adFilter_) adFilter_->Initialize();

  // The queue puts the lowest number first, so the priority is negated: targets of priority 3 and
  // 10 are stored as -3 and -10, and 10 comes out ahead.
  clickTargets_.Clear();
  for (const System::Type* type : ReflectionUtility::GetInheritingTypes<IClickTarget>()) {
    if (auto target = ReflectionUtility::CreateInstance(type).As<IClickTarget>())
      clickTargets_.Enqueue(target, -static_cast<float>(target->Priority()));
  }
  // The start goes on without click targets: More Games is given a null target below and
  // ExecuteClickAsync answers false.
  if (clickTargets_.Count() == 0)
    Log::ErrorFormat("The platform {0} does not have a proper implementation of IClickTarget!",
                     ::Engine::Application::PlatformName());
  for (const auto& node : clickTargets_.Nodes()) node.item->Initialize();

  embeddedSquareController_->Initialize();
  bannerController_->Initialize();
  interstitialController_->Initialize();
  rewardedController_->Initialize();
  // Handed over before Initialize, which makes the controller reachable for Java events, so a
  // click report finds the target already set.
  moreGamesController_->SetClickTarget(clickTargets_.Count() > 0 ? clickTargets_.First() : nullptr);
  moreGamesController_->Initialize();
  interactiveIconsController_->Initialize();

  // Set before PrepareQueues, so anything the source calls during preparation already sees an
  // initialized service.
  isInitialized_ = true;
  if (configNode_->prepareQueuesOnInit) {
    Log::Info("[CP] Initialized.");
    PrepareQueues();
  } else {
    Log::Info("[CP] Initialized without queues.");
  }
}

// A call made before the source exists returns without setting the flag, so it does not use up the
// single run. This lets a caller prepare the queues later when prepareQueuesOnInit is off.
void CrossPromoService::PrepareQueues() {
  if (!waterfallsSource_ || waterfallsSource_->IsInitialized() || areQueuesPrepared_) return;
  Log::Info("[CP] Queues preparation has been requested...");
  // Set before calling into the source, so a nested call returns at the guard above.
  areQueuesPrepared_ = true;
  // The callback holds a plain pointer to this service, so the source must not use it after the
  // service is gone.
  waterfallsSource_->Initialize([this](AdUnit unit) { return GetAdUnitController(unit); });
  // Drops repeated names: "a", "b", "a" in the config asks for "a" once and "b" once, in the order
  // of first appearance.
  std::set<std::string> seen;
  if (configNode_) {
    for (const std::string& name : configNode_->additionalQueues)
      if (seen.insert(name).second) waterfallsSource_->PrepareQueueByName(name, false);
  }
  // Requested whatever the config lists, because IsAdAvailable and GetAd fall back to this queue
  // without a network.
  waterfallsSource_->PrepareQueueByName(std::string(CrossPromoConfigNode::OfflineQueueName), true);
  // More Games support is an optional second interface of the source, so a source without it is
  // logged as information, not as an error.
  if (const auto moreGames = std::dynamic_pointer_cast<IMoreGamesWaterfallSource>(waterfallsSource_)) {
    moreGames->AttachMoreGamesController(moreGamesController_);
  } else {
    Log::Info("[CP] current waterfallSource does not support MoreGames.");
  }
}

// Without settings for the unit the placement is empty, which the overload below answers with
// false.
bool CrossPromoService::IsAdAvailable(AdUnit adUnit) {
  const auto configuration = GetAdUnitConfiguration(adUnit);
  return IsAdAvailable(adUnit, configuration ? std::optional<std::string>(configuration->defaultPlacementIdentifier)
                                             : std::nullopt);
}

// The placement is checked before the offline queue's name replaces it, so an empty one gives
// false even offline.
bool CrossPromoService::IsAdAvailable(AdUnit adUnit, const std::optional<std::string>& placement) {
  if (IsNullOrEmpty(placement)) return false;
  const auto controller = GetAdUnitController(adUnit);
  if (NetworkHandler::Offline())
    return controller->IsAdAvailableForPlacement(std::string(CrossPromoConfigNode::OfflineQueueName));
  return controller->IsAdAvailableForPlacement(placement);
}

std::shared_ptr<IAd> CrossPromoService::GetAd(AdUnit adUnit) {
  const auto configuration = GetAdUnitConfiguration(adUnit);
  if (!configuration) return nullptr;
  return GetAd(adUnit, configuration->defaultPlacementIdentifier);
}

// An empty placement is not rejected here as it is in IsAdAvailable; the controller receives it as
// it is.
std::shared_ptr<IAd> CrossPromoService::GetAd(AdUnit adUnit, const std::optional<std::string>& placement) {
  const auto controller = GetAdUnitController(adUnit);
  if (NetworkHandler::IsNetworkNotReachable())
    return controller->GetAdForPlacement(std::string(CrossPromoConfigNode::OfflineQueueName));
  return controller->GetAdForPlacement(placement);
}

// The result is not null: the constructor makes all six controllers and nothing replaces them. The
// throw is reached only by a number cast to AdUnit outside the enumerators, so a new unit needs a
// case here.
std::shared_ptr<IAdUnitController> CrossPromoService::GetAdUnitController(AdUnit adUnit) const {
  switch (adUnit) {
    case AdUnit::EmbeddedSquare: return embeddedSquareController_;
    case AdUnit::Banner: return bannerController_;
    case AdUnit::Interstitial: return interstitialController_;
    case AdUnit::Rewarded: return rewardedController_;
    case AdUnit::MoreGames: return moreGamesController_;
    case AdUnit::InteractiveIcon: return interactiveIconsController_;
  }
  throw System::ArgumentOutOfRangeException("adUnit");
}

std::shared_ptr<AdUnitConfiguration> CrossPromoService::GetAdUnitConfiguration(AdUnit adUnit) const {
  // Tested before the node, so a bad unit is an error even when there is no config: 6 throws,
  // while 3 without a node gives null.
  if (static_cast<std::int32_t>(adUnit) < 0 || static_cast<std::int32_t>(adUnit) > 5)
    throw System::ArgumentOutOfRangeException("adUnit");
  if (!configNode_) return nullptr;
  switch (adUnit) {
    case AdUnit::EmbeddedSquare: return configNode_->embeddedSquareConfiguration;
    case AdUnit::Banner: return configNode_->bannerConfiguration;
    case AdUnit::Interstitial: return configNode_->interstitialConfiguration;
    case AdUnit::Rewarded: return configNode_->rewardedConfiguration;
    case AdUnit::MoreGames: return configNode_->moreGamesConfiguration;
    case AdUnit::InteractiveIcon: return configNode_->interactiveIconsConfiguration;
  }
  return nullptr;
}

const std::array<std::pair<std::string_view, AdUnit>, 6>& CrossPromoService::AdClassNames() {
  static constexpr std::array<std::pair<std::string_view, AdUnit>, 6> names{{
      {"Velmarin.CrossPromo.Banner", AdUnit::Banner},
      {"Velmarin.CrossPromo.EmbeddedSquare", AdUnit::EmbeddedSquare},
      {"Velmarin.CrossPromo.Interstitial", AdUnit::Interstitial},
      {"Velmarin.CrossPromo.Rewarded", AdUnit::Rewarded},
      {"Velmarin.CrossPromo.MoreGames", AdUnit::MoreGames},
      {"Velmarin.CrossPromo.InteractiveIcon", AdUnit::InteractiveIcon},
  }};
  return names;
}

// Compares full names exactly, so a class derived from one of the six is not accepted under its
// base's name.
AdUnit CrossPromoService::ConvertTypeToAdUnit(const System::Type& type) {
  const std::string name = type.FullName();
  for (const auto& [className, unit] : AdClassNames())
    if (name == className) return unit;
  throw System::ArgumentException(System::Format("Unsupported ad type: {0}", name));
}

std::vector<std::shared_ptr<IClickTarget>> CrossPromoService::ClickTargetsInOrder() const {
  // Sorts a copy and leaves the queue untouched. Stored priorities are negated, so ascending order
  // puts -9 (priority 9) before -5 (priority 5). The returned pointers keep the targets alive for
  // a click chain that is still waiting when the queue is cleared.
  auto nodes = clickTargets_.Nodes();
  std::stable_sort(nodes.begin(), nodes.end(), [](const auto& a, const auto& b) { return a.priority < b.priority; });
  std::vector<std::shared_ptr<IClickTarget>> targets;
  targets.reserve(nodes.size());
  for (const auto& node : nodes) targets.push_back(node.item);
  return targets;
}

namespace {

// Without a snapshot, or with one that has no tracking events, the addresses come back unchanged.
std::vector<std::string> Prepared(const std::shared_ptr<IAdInfo>& adInfo, const std::vector<std::string>& endpoints) {
  const auto tracking = adInfo ? adInfo->TrackingEvents() : nullptr;
  return tracking ? tracking->ProcessUrls(endpoints) : endpoints;
}

// Call only from inside a catch block, because it reads the exception being handled.
void WarnClickAborted() {
  Log::WarningFormat("[CP] Click aborted with error: {0}", System::Exception::FromCurrent()->ToString());
}

}  // namespace

// With targets of priority 9, 5 and 1, where the first throws, the second answers false and the
// third true, all three run and the result is true. Arguments are taken by value because the
// coroutine may outlive the caller's variables.
Task<bool> CrossPromoService::ExecuteClickAsync(AdUnit adUnit, std::shared_ptr<IAdInfo> info) {
  for (const auto& target : ClickTargetsInOrder()) {
    bool handled = false;
    try {
      handled = co_await target->ExecuteClick(adUnit, info);
    } catch (const std::exception&) {
      WarnClickAborted();
      continue;
    }
    if (handled) co_return true;
  }
  co_return false;
}

Task<bool> CrossPromoService::ExecuteClickAsync(AdUnit adUnit, std::shared_ptr<IAdInfo> adInfo, std::string appId,
                                                std::vector<std::string> eventEndpoints) {
  for (const auto& target : ClickTargetsInOrder()) {
    bool handled = false;
    try {
      // Addresses are prepared afresh for each target tried, and inside the try, so an error in
      // preparing them also moves on to the next target.
      handled = co_await target->ExecuteClick(adUnit, adInfo, appId, Prepared(adInfo, eventEndpoints));
    } catch (const std::exception&) {
      WarnClickAborted();
      continue;
    }
    if (handled) co_return true;
  }
  co_return false;
}

void CrossPromoService::ExecuteImpression(AdUnit adUnit, std::shared_ptr<IAdInfo> info, bool doAdvanceQueue) {
  RunPlainImpression(adUnit, std::move(info), doAdvanceQueue).Forget();
}

void CrossPromoService::ExecuteImpression(std::shared_ptr<IAdInfo> adInfo, std::vector<std::string> impressionEndpoints) {
  RunSplitImpression(std::move(adInfo), std::move(impressionEndpoints)).Forget();
}

Task<void> CrossPromoService::RunPlainImpression(AdUnit adUnit, std::shared_ptr<IAdInfo> info, bool doAdvanceQueue) {
  // An error of this step is not the targets' business: it ends the task and is reported
  // as an error of detached work.
  if (doAdvanceQueue) {
    if (const auto controller = GetAdUnitController(adUnit))
      controller->AdvanceQueue(info ? info->PlacementIdentifier() : std::nullopt);
  }
  // A copy, because DeinitializeService may clear the member while a target is being awaited,
  // which would break the loop.
  const auto targets = impressionTargets_;
  // The try surrounds the whole loop: if the second of three targets throws, the third is not
  // asked.
  try {
    for (const auto& target : targets) {
      if (co_await target->ExecuteImpression(adUnit, info)) break;
    }
  } catch (const std::exception&) {
    Log::WarningFormat("[cp] Error when processing impression: {0}.", System::Exception::FromCurrent()->ToString());
  }
}

Task<void> CrossPromoService::RunSplitImpression(std::shared_ptr<IAdInfo> adInfo,
                                                 std::vector<std::string> impressionEndpoints) {
  const auto targets = impressionTargets_;
  for (const auto& target : targets) {
    bool handled = false;
    // The try sits inside the loop, so here a throwing second target still lets the third run.
    try {
      handled = co_await target->ExecuteImpression(adInfo, Prepared(adInfo, impressionEndpoints));
    } catch (const std::exception&) {
      Log::WarningFormat("[CP] Error when processing impression: {0}.", System::Exception::FromCurrent()->ToString());
      continue;
    }
    if (handled) co_return;
  }
}

bool CrossPromoService::IsFullscreenAdCurrentlyDisplayed() const {
  for (const AdUnit unit : AllAdUnits) {
    // Controllers that do not implement IFullscreenAdController give a null cast and are passed
    // over.
    const auto fullscreen = std::dynamic_pointer_cast<IFullscreenAdController>(GetAdUnitController(unit));
    if (fullscreen && fullscreen->IsCurrentlyDisplayingFullscreenAd()) return true;
  }
  return false;
}

bool CrossPromoService::IsAppOffline() { return NetworkHandler::Offline(); }

Task<std::string> CrossPromoService::GetAdvertisingId() { return FetchAdvertisingId(lifetime_.Token()); }

Task<std::string> CrossPromoService::FetchAdvertisingId(CancellationToken lifetime) {
  const auto service = Core::GetService<AdvertisingId::IAdvertisingIdService>();
  if (!service) {
    Log::Info("[CP] Advertisement service was not available.");
    co_return cachedAdvertisingId_;
  }
  // An error of the identifier service is not caught here and reaches whoever awaits the task.
  const AdvertisingId::AdvertisingIdInfo info =
      co_await WithCancellation(service->GetAdvertisingIdInfoAsync(), lifetime);
  // All three conditions must hold before the cache is replaced; a supported answer with an empty
  // identifier, for instance, keeps the previous value. The last one also makes the dereference
  // below valid.
  if (info.IsSupported() && IsNullOrEmpty(info.ErrorMessage()) && !IsNullOrEmpty(info.Id()))
    cachedAdvertisingId_ = *info.Id();
  co_return cachedAdvertisingId_;
}

// True means the ad may be shown, that is, the advertised app is not installed.
bool CrossPromoService::CanShowAd(const std::shared_ptr<IAdFilterArgs>& args) {
  if (!adFilter_) return true;
  return adFilter_->IsTargetAppNotInstalled(args);
}

bool CrossPromoService::CanShowAd(const AdData& adData) {
  // Such an ad passes without the filter being asked, even if its app is installed.
  if (adData.ignoreWhitelist) return true;
  return CanShowAd(std::make_shared<AdFilterArgs>(adData.internalIdentifier, adData.internalIdentifier, std::string(),
                                                  std::string(), adData.name));
}

void CrossPromoService::DeinitializeService() {
  // Stopped first, while the controllers it fills are still running, and ahead of the check below
  // because a start can set the source and still not complete.
  if (waterfallsSource_) waterfallsSource_->Deinitialize();
  if (!isInitialized_) return;
  for (const auto& target : impressionTargets_) target->Deinitialize();
  impressionTargets_.clear();
  for (const auto& node : clickTargets_.Nodes()) node.item->Deinitialize();
  clickTargets_.Clear();
  embeddedSquareController_->Deinitialize();
  bannerController_->Deinitialize();
  interstitialController_->Deinitialize();
  rewardedController_->Deinitialize();
  moreGamesController_->ClearInstance();
  interactiveIconsController_->Deinitialize();
  if (adFilter_) adFilter_->Deinitialize();
  assetsDownloadManager_->StopAllDownloads();
  // From here GetAdUnitConfiguration gives null, so the GetAd and IsAdAvailable forms without a
  // placement find nothing.
  configNode_ = nullptr;
  isInitialized_ = false;
}

}  // namespace Velmarin::CrossPromo
