/*
 * Collects ad impressions and show endings into records and turns them into summary text. Attach
 * subscribes to the core's start and stop events, which run Connect and Disconnect; Connect then
 * hooks the service's impression event and the Finished event of each controller it can get. Those
 * handlers add to the records under mutex_, and the getters and SummaryLines read them under the
 * same lock. The service and controllers are held weakly, so the report does not keep them alive,
 * and disconnecting leaves the records as they are.
 */
#include "Game/AdsReport.h"

#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/AdvertisementsServiceExtensions.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/ICrossPromoProvider.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Platform/Engine/Player.h"
#include "Platform/Runtime/Format.h"

using Velmarin::Advertisements::AdvertisementsServiceExtensions;
using Velmarin::Advertisements::IAdImpressionInfo;
using Velmarin::Advertisements::IAdvertisementsService;
using Velmarin::Advertisements::IInterstitialAdResult;
using Velmarin::Advertisements::IRewardedAdResult;

// The subscribed lambdas capture this, so they must be gone before the object is.
AdsReport::~AdsReport() { Detach(); }

void AdsReport::Attach() {
  // A second Attach would overwrite the tokens, and the first pair of handlers could no longer be
  // removed.
  if (attached_) return;
  attached_ = true;
  startedToken_ = Core::InitializationSucceeded.Add([this] { Connect(); });
  stoppingToken_ = Core::WillDeinitialize.Add([this] { Disconnect(); });
  // Before the boot the locator has not had its first use; touching it now would start the
  // core ahead of its load-time hook.
  if (Engine::Player::IsBooted() && Core::IsInitialized()) Connect();
}

void AdsReport::Detach() {
  if (!attached_) return;
  attached_ = false;
  Core::InitializationSucceeded.Remove(startedToken_);
  Core::WillDeinitialize.Remove(stoppingToken_);
  startedToken_ = stoppingToken_ = 0;
  Disconnect();
}

// Rests on the service's lifetime as well as on Disconnect: once the service is destroyed this
// turns false, and a later Connect may subscribe to its successor.
bool AdsReport::IsConnected() const { return !service_.expired(); }

void AdsReport::Connect() {
  // Both the start event and Attach can lead here; a second subscription would record each
  // impression twice.
  if (IsConnected()) return;
  const std::shared_ptr<IAdvertisementsService> service = Core::GetService<IAdvertisementsService>();
  if (!service) return;
  service_ = service;
  impressionToken_ =
      service->AdImpression().Add([this](std::shared_ptr<IAdImpressionInfo> info) { OnImpression(info); });
  // A missing controller is skipped, and the report still counts as connected through the service.
  if (auto rewarded = AdvertisementsServiceExtensions::GetRewardedController(*service)) {
    rewarded_ = rewarded;
    rewardedToken_ = rewarded->Finished().Add([this](std::shared_ptr<IRewardedAdResult> result) {
      OnShowEnded("rewarded_video", result, result && result->WasRewarded());
    });
  }
  if (auto interstitial = AdvertisementsServiceExtensions::GetInterstitialController(*service)) {
    interstitial_ = interstitial;
    interstitialToken_ = interstitial->Finished().Add(
        [this](std::shared_ptr<IInterstitialAdResult> result) { OnShowEnded("interstitial", result, false); });
  }
}

// Only targets that are still alive need their handler removed, so each weak pointer is locked
// first. When Connect never ran, the locks yield null and only the fields are cleared.
void AdsReport::Disconnect() {
  if (auto service = service_.lock()) service->AdImpression().Remove(impressionToken_);
  if (auto rewarded = rewarded_.lock()) rewarded->Finished().Remove(rewardedToken_);
  if (auto interstitial = interstitial_.lock()) interstitial->Finished().Remove(interstitialToken_);
  service_.reset();
  rewarded_.reset();
  interstitial_.reset();
  impressionToken_ = rewardedToken_ = interstitialToken_ = 0;
}

void AdsReport::OnImpression(const std::shared_ptr<IAdImpressionInfo>& info) {
  if (!info) return;
  // Built before the lock is taken, so the info object is not called while other threads wait.
  Impression impression{info->Mediation(), info->AdFormat(), info->Placement(), info->AdNetwork(), info->Revenue()};
  std::lock_guard lock(mutex_);
  impressions_.push_back(std::move(impression));
}

void AdsReport::OnShowEnded(const char* format, const std::shared_ptr<Velmarin::Advertisements::IAdResult>& result,
                            bool rewarded) {
  const bool success = result && result->WasSuccess();
  const System::Type* provider = result ? result->ProviderType() : nullptr;
  // The order of the tests matters: success implies a result, and provider is checked before it is
  // dereferenced. When crossPromo is true, the code below can therefore use both pointers.
  const bool crossPromo =
      success && provider && System::Type::Of<Velmarin::Advertisements::ICrossPromoProvider>().IsAssignableFrom(*provider);
  std::lock_guard lock(mutex_);
  if (!success) ++failedShows_;
  if (rewarded) ++rewards_;
  if (crossPromo) crossPromoShows_.push_back({format, result->Placement(), std::string(provider->Name()), result->WasClicked()});
}

std::vector<AdsReport::CrossPromoShow> AdsReport::CrossPromoShows() const {
  std::lock_guard lock(mutex_);
  return crossPromoShows_;
}

std::vector<AdsReport::Impression> AdsReport::Impressions() const {
  std::lock_guard lock(mutex_);
  return impressions_;
}

double AdsReport::TotalRevenue() const {
  std::lock_guard lock(mutex_);
  double total = 0.0;
  for (const Impression& i : impressions_) total += i.revenue;
  return total;
}

std::int32_t AdsReport::FailedShows() const {
  std::lock_guard lock(mutex_);
  return failedShows_;
}

std::int32_t AdsReport::Rewards() const {
  std::lock_guard lock(mutex_);
  return rewards_;
}

std::vector<std::string> AdsReport::SummaryLines() const {
  struct Group {
    const Impression* first;
    std::int32_t count = 0;
    double revenue = 0.0;
  };
  std::vector<Impression> impressions;
  std::vector<CrossPromoShow> crossPromoShows;
  std::int32_t failed = 0;
  std::int32_t rewards = 0;
  {
    // One lock for the four copies keeps totals and lists from the same moment; the grouping and
    // formatting below then run without blocking OnImpression.
    std::lock_guard lock(mutex_);
    impressions = impressions_;
    crossPromoShows = crossPromoShows_;
    failed = failedShows_;
    rewards = rewards_;
  }
  std::vector<Group> groups;
  double total = 0.0;
  for (const Impression& i : impressions) {
    total += i.revenue;
    Group* group = nullptr;
    // A linear search keeps the groups in first-seen order: impressions A, B, A give A with count
    // 2, then B with count 1. The first pointers aim into the local copy, which no longer changes,
    // so growth of groups leaves them valid.
    for (Group& g : groups) {
      if (g.first->format == i.format && g.first->placement == i.placement && g.first->network == i.network &&
          g.first->mediation == i.mediation) {
        group = &g;
      }
    }
    if (!group) group = &groups.emplace_back(Group{&i});
    ++group->count;
    group->revenue += i.revenue;
  }
  std::vector<std::string> lines;
  lines.push_back(System::Format("Ads: {0} shown, revenue {1:F6}, {2} failed shows, {3} rewards paid",
                                 static_cast<std::int32_t>(impressions.size()), total, failed, rewards));
  for (const Group& g : groups) {
    lines.push_back(System::Format("  {0} \"{1}\" on {2} via {3}: {4} shown, revenue {5:F6}", g.first->format,
                                   g.first->placement, g.first->network, g.first->mediation, g.count, g.revenue));
  }
  // Without cross-promotion shows the heading is left out rather than printed with zeros.
  if (crossPromoShows.empty()) return lines;
  struct ShowGroup {
    const CrossPromoShow* first;
    std::int32_t count = 0;
    std::int32_t clicked = 0;
  };
  std::vector<ShowGroup> showGroups;
  std::int32_t clicked = 0;
  for (const CrossPromoShow& show : crossPromoShows) {
    clicked += show.clicked ? 1 : 0;
    ShowGroup* group = nullptr;
    for (ShowGroup& g : showGroups) {
      if (g.first->format == show.format && g.first->placement == show.placement && g.first->provider == show.provider) group = &g;
    }
    if (!group) group = &showGroups.emplace_back(ShowGroup{&show});
    ++group->count;
    group->clicked += show.clicked ? 1 : 0;
  }
  lines.push_back(System::Format("Cross-promotion: {0} shown, {1} clicked", static_cast<std::int32_t>(crossPromoShows.size()),
                                 clicked));
  for (const ShowGroup& g : showGroups) {
    lines.push_back(System::Format("  {0} \"{1}\" by {2}: {3} shown, {4} clicked", g.first->format, g.first->placement,
                                   g.first->provider, g.count, g.clicked));
  }
  return lines;
}
