#include "Game/AdsReport.h"

#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/AdvertisementsServiceExtensions.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Platform/Engine/Player.h"
#include "Platform/Runtime/Format.h"

using Velmarin::Advertisements::AdvertisementsServiceExtensions;
using Velmarin::Advertisements::IAdImpressionInfo;
using Velmarin::Advertisements::IAdvertisementsService;
using Velmarin::Advertisements::IInterstitialAdResult;
using Velmarin::Advertisements::IRewardedAdResult;

AdsReport::~AdsReport() { Detach(); }

void AdsReport::Attach() {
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

bool AdsReport::IsConnected() const { return !service_.expired(); }

void AdsReport::Connect() {
  if (IsConnected()) return;
  const std::shared_ptr<IAdvertisementsService> service = Core::GetService<IAdvertisementsService>();
  if (!service) return;
  service_ = service;
  impressionToken_ =
      service->AdImpression().Add([this](std::shared_ptr<IAdImpressionInfo> info) { OnImpression(info); });
  if (auto rewarded = AdvertisementsServiceExtensions::GetRewardedController(*service)) {
    rewarded_ = rewarded;
    rewardedToken_ = rewarded->Finished().Add([this](std::shared_ptr<IRewardedAdResult> result) {
      OnShowEnded(result && result->WasSuccess(), result && result->WasRewarded());
    });
  }
  if (auto interstitial = AdvertisementsServiceExtensions::GetInterstitialController(*service)) {
    interstitial_ = interstitial;
    interstitialToken_ = interstitial->Finished().Add(
        [this](std::shared_ptr<IInterstitialAdResult> result) { OnShowEnded(result && result->WasSuccess(), false); });
  }
}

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
  Impression impression{info->Mediation(), info->AdFormat(), info->Placement(), info->AdNetwork(), info->Revenue()};
  std::lock_guard lock(mutex_);
  impressions_.push_back(std::move(impression));
}

void AdsReport::OnShowEnded(bool success, bool rewarded) {
  std::lock_guard lock(mutex_);
  if (!success) ++failedShows_;
  if (rewarded) ++rewards_;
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
  std::int32_t failed = 0;
  std::int32_t rewards = 0;
  {
    std::lock_guard lock(mutex_);
    impressions = impressions_;
    failed = failedShows_;
    rewards = rewards_;
  }
  std::vector<Group> groups;
  double total = 0.0;
  for (const Impression& i : impressions) {
    total += i.revenue;
    Group* group = nullptr;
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
  return lines;
}
