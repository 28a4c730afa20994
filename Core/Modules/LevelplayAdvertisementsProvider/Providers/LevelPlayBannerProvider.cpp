/*
 * Drives the SDK's single banner through three flags: whether one is loaded, whether a show waits
 * for the load, and whether a hide was requested. Show and hide calls set the flags, and
 * OnAdLoadedEvent settles them when the load finishes. The remaining SDK events only log or report
 * a state.
 */
#include "Core/Modules/LevelplayAdvertisementsProvider/Providers/LevelPlayBannerProvider.h"

#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Results/BannerAdResult.h"
#include "Platform/Sdks/LevelPlay/IronSourceEvents.h"

namespace Velmarin::Advertisements::LevelPlay {

using LevelPlaySDK::IronSourceBannerEvents;
using Self = LevelPlayBannerProvider;

// The SDK's events are static and hold this object's handlers, so they must be removed before it
// goes. It is done here because a base destructor can no longer reach this class's override.
LevelPlayBannerProvider::~LevelPlayBannerProvider() { UnbindEvents(); }

std::shared_ptr<IBannerAdResult> LevelPlayBannerProvider::CreateResult(const std::string& placement) {
  return std::make_shared<BannerAdResult>(placement);
}

// Hiding straight after the load request keeps the banner off the screen until displayBanner is
// called.
void LevelPlayBannerProvider::PrepareInternal(const std::string& placement) {
  Sdk().loadBanner(LevelPlaySDK::IronSourceBannerSize::BANNER(), LevelPlaySDK::IronSourceBannerPosition::BOTTOM, placement);
  Sdk().hideBanner();
}

// Runs up to twice for one show. With nothing loaded, the first pass sets showAfterLoad_ and
// starts a load; OnAdLoadedEvent then calls it again with bannerLoaded_ true, and that pass
// displays the banner.
void LevelPlayBannerProvider::ShowInternal(const std::string& placement) {
  // A new show cancels an earlier hide, which would otherwise hide the banner as soon as its load
  // completes.
  hideRequested_ = false;
  if (!bannerLoaded_) {
    if (showAfterLoad_) {
      Log::Info("[LevelPlay] Banner showing queued already, aborting show (waiting for banner to load)");
      return;
    }
    Log::Info("[LevelPlay] Banner showing queued (preparing first)");
    showAfterLoad_ = true;
    PrepareInternal(placement);
    return;
  }
  Log::Info("[LevelPlay] Showing banner with bannerLoaded=true");
  CurrentResult()->SetWasSuccess(true);
  SetState(AdState::Showing);
  Sdk().displayBanner();
  showAfterLoad_ = false;
}

void LevelPlayBannerProvider::Hide() {
  Log::Info("[LevelPlay] Hiding banner");
  Sdk().hideBanner();
  SetState(AdState::Hidden);
  hideRequested_ = true;
}

void LevelPlayBannerProvider::Destroy() {
  // The SDK is asked to destroy only a banner that has loaded, but Hidden is reported either way.
  if (bannerLoaded_) Sdk().destroyBanner();
  bannerLoaded_ = false;
  Log::Info("[LevelPlay] Destroying banner");
  SetState(AdState::Hidden);
}

void LevelPlayBannerProvider::BindEvents() {
  IronSourceBannerEvents::onAdLoadedEvent.Add(this, &Self::OnAdLoadedEvent);
  IronSourceBannerEvents::onAdLoadFailedEvent.Add(this, &Self::OnAdLoadFailedEvent);
  IronSourceBannerEvents::onAdClickedEvent.Add(this, &Self::OnAdClickedEvent);
  IronSourceBannerEvents::onAdScreenPresentedEvent.Add(this, &Self::OnAdScreenPresentedEvent);
  IronSourceBannerEvents::onAdScreenDismissedEvent.Add(this, &Self::OnAdScreenDismissedEvent);
  IronSourceBannerEvents::onAdLeftApplicationEvent.Add(this, &Self::OnAdLeftApplicationEvent);
}

// Must mirror BindEvents: a handler added there and not removed here would outlive the provider.
void LevelPlayBannerProvider::UnbindEvents() {
  IronSourceBannerEvents::onAdLoadedEvent.Remove(this, &Self::OnAdLoadedEvent);
  IronSourceBannerEvents::onAdLoadFailedEvent.Remove(this, &Self::OnAdLoadFailedEvent);
  IronSourceBannerEvents::onAdClickedEvent.Remove(this, &Self::OnAdClickedEvent);
  IronSourceBannerEvents::onAdScreenPresentedEvent.Remove(this, &Self::OnAdScreenPresentedEvent);
  IronSourceBannerEvents::onAdScreenDismissedEvent.Remove(this, &Self::OnAdScreenDismissedEvent);
  IronSourceBannerEvents::onAdLeftApplicationEvent.Remove(this, &Self::OnAdLeftApplicationEvent);
}

void LevelPlayBannerProvider::OnAdLoadedEvent(const LevelPlaySDK::LevelPlayAdInfo& adInfo) {
  LogIronSource(System::Format(" I got BannerAdLoadedEvent {0}", adInfo.ToString()));
  // Set before ShowInternal is called below, which would otherwise queue another load instead of
  // displaying.
  bannerLoaded_ = true;
  TakeRevenue(adInfo);
  CurrentResult()->SetWasSuccess(true);
  SetState(AdState::Ready);
  // A hide requested during the load wins over a queued show.
  if (hideRequested_) {
    Hide();
    // Hide() sets this flag again, so it is cleared after the call; otherwise the next load would
    // be hidden too.
    hideRequested_ = false;
  } else if (showAfterLoad_) {
    // Cleared before the call because the queued show is now being carried out, with the placement
    // kept in currentPlacement_.
    showAfterLoad_ = false;
    ShowInternal(currentPlacement_);
  }
}

void LevelPlayBannerProvider::OnAdLoadFailedEvent(const LevelPlaySDK::IronSourceError& error) {
  LogIronSource(" I got BannerAdLoadFailedEvent, code: " + std::to_string(error.getCode()) +
                ", description : " + error.getDescription());
  SetState(AdState::ShowFailed);
}

void LevelPlayBannerProvider::OnAdClickedEvent(const LevelPlaySDK::LevelPlayAdInfo& adInfo) {
  LogIronSource(System::Format(" I got BannerAdClickedEvent  {0}", adInfo.ToString()));
  SetState(AdState::Clicked);
}

void LevelPlayBannerProvider::OnAdScreenPresentedEvent(const LevelPlaySDK::LevelPlayAdInfo& adInfo) {
  LogIronSource(System::Format(" I got BannerAdScreenPresentedEvent  {0}", adInfo.ToString()));
}

void LevelPlayBannerProvider::OnAdScreenDismissedEvent(const LevelPlaySDK::LevelPlayAdInfo& /*adInfo*/) {
  LogIronSource("I got BannerAdScreenDismissedEvent");
}

void LevelPlayBannerProvider::OnAdLeftApplicationEvent(const LevelPlaySDK::LevelPlayAdInfo& /*adInfo*/) {
  LogIronSource(" I got BannerAdLeftApplicationEvent");
}

}  // namespace Velmarin::Advertisements::LevelPlay
