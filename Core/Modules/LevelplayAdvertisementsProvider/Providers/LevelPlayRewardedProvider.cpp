/*
 * Drives IronSource rewarded video through the base class's prepare and show steps and feeds the
 * SDK's events back into the state and the current result. Prepare and Show reach the SDK through
 * the overrides here; loading news comes back through HandleReady, and the events of a show write
 * to the result that Show created. The reward is kept as a flag on that result and has no state of
 * its own.
 */
#include "Core/Modules/LevelplayAdvertisementsProvider/Providers/LevelPlayRewardedProvider.h"

#include "Platform/Sdks/LevelPlay/IronSourceEvents.h"

namespace Velmarin::Advertisements::LevelPlay {

using LevelPlaySDK::IronSourceRewardedVideoEvents;
using Self = LevelPlayRewardedProvider;

// Must run at this level, since the override is out of reach from the base destructor and the
// events keep a plain pointer to this provider.
LevelPlayRewardedProvider::~LevelPlayRewardedProvider() { UnbindEvents(); }

bool LevelPlayRewardedProvider::IsReady() const { return Sdk().isRewardedVideoAvailable(); }

bool LevelPlayRewardedProvider::IsCapped(const std::string& placement) const {
  return Sdk().isRewardedVideoPlacementCapped(placement);
}

std::shared_ptr<IRewardedAdResult> LevelPlayRewardedProvider::CreateResult(const std::string& placement) {
  return std::make_shared<LevelPlayRewardedAdResult>(placement);
}

void LevelPlayRewardedProvider::PrepareInternal(const std::string& placement) {
  currentPlacement_ = placement;
  // With no ad available and automatic loading on, nothing is requested and the state stays
  // Preparing, which is one of the states from which HandleReady later moves to Ready.
  if (IsReady()) {
    SetState(AdState::Ready);
  } else if (!Node()->automaticRewardedLoading) {
    Sdk().loadRewardedVideo();
  }
}

void LevelPlayRewardedProvider::ShowInternal(const std::string& placement) {
  // Unavailability does not stop the show; the request still goes to the SDK, whose events then
  // decide the state.
  if (!IsReady()) Log::Info("[" + ClassName() + ":ShowInternal] IronSource rewarded is not ready while calling show!");
  SetState(AdState::WillShow);
  Sdk().showRewardedVideo(placement);
}

void LevelPlayRewardedProvider::BindEvents() {
  // Kept in step with UnbindEvents, pair by pair. The base unbinds before it binds, so running
  // this again after the SDK's start does not double the handlers.
  IronSourceRewardedVideoEvents::onAdReadyEvent.Add(this, &Self::OnAdReadyEvent);
  IronSourceRewardedVideoEvents::onAdAvailableEvent.Add(this, &Self::OnAdAvailableEvent);
  IronSourceRewardedVideoEvents::onAdOpenedEvent.Add(this, &Self::OnAdOpenedEvent);
  IronSourceRewardedVideoEvents::onAdRewardedEvent.Add(this, &Self::OnAdRewardedEvent);
  IronSourceRewardedVideoEvents::onAdShowFailedEvent.Add(this, &Self::OnAdShowFailedEvent);
  IronSourceRewardedVideoEvents::onAdClickedEvent.Add(this, &Self::OnAdClickedEvent);
  IronSourceRewardedVideoEvents::onAdClosedEvent.Add(this, &Self::OnAdClosedEvent);
}

void LevelPlayRewardedProvider::UnbindEvents() {
  IronSourceRewardedVideoEvents::onAdReadyEvent.Remove(this, &Self::OnAdReadyEvent);
  IronSourceRewardedVideoEvents::onAdAvailableEvent.Remove(this, &Self::OnAdAvailableEvent);
  IronSourceRewardedVideoEvents::onAdOpenedEvent.Remove(this, &Self::OnAdOpenedEvent);
  IronSourceRewardedVideoEvents::onAdRewardedEvent.Remove(this, &Self::OnAdRewardedEvent);
  IronSourceRewardedVideoEvents::onAdShowFailedEvent.Remove(this, &Self::OnAdShowFailedEvent);
  IronSourceRewardedVideoEvents::onAdClickedEvent.Remove(this, &Self::OnAdClickedEvent);
  IronSourceRewardedVideoEvents::onAdClosedEvent.Remove(this, &Self::OnAdClosedEvent);
}

void LevelPlayRewardedProvider::RecordIntoResult(const LevelPlaySDK::LevelPlayAdInfo& adInfo) {
  // The cast reaches `adInfo`, a field of the concrete result that CreateResult makes.
  if (auto result = std::dynamic_pointer_cast<LevelPlayRewardedAdResult>(CurrentResult())) {
    result->adInfo = adInfo;
  } else {
    Log::Info("[" + ClassName() + ":SetAdInto resultAsIronSource==null!");
  }
}

void LevelPlayRewardedProvider::HandleReady(const std::string& handler, const LevelPlaySDK::LevelPlayAdInfo& adInfo) {
  LogIronSource(System::Format(" I got {0}, adInfo: {1}", handler, adInfo.ToString()));
  // Runs in every state, so an ad that becomes available while another is showing already updates
  // the expected revenue and possibly the segment, though the state is left alone.
  TakeRevenue(adInfo);
  SetDynamicSegment(adInfo, false);
  // If the ready and the available event both arrive for one ad, the first moves Preparing to
  // Ready and the second finds Ready and reports nothing more. During WillShow, Showing or Clicked
  // the state of the running show is kept.
  if (State() == AdState::Preparing || State() == AdState::Finished) SetState(AdState::Ready);
}

void LevelPlayRewardedProvider::OnAdReadyEvent(const LevelPlaySDK::LevelPlayAdInfo& adInfo) {
  HandleReady("OnRewardedVideoAdReadyEvent", adInfo);
}

void LevelPlayRewardedProvider::OnAdAvailableEvent(const LevelPlaySDK::LevelPlayAdInfo& adInfo) {
  LogIronSource(System::Format(" I got {0}, adInfo: {1}", "OnRewardedVideoAvailabilityChangedEvent", adInfo.ToString()));
  // Shares the ready path, handler name included, so one availability event writes two log lines,
  // the second under the ready event's name.
  HandleReady("OnRewardedVideoAdReadyEvent", adInfo);
}

void LevelPlayRewardedProvider::OnAdOpenedEvent(const LevelPlaySDK::LevelPlayAdInfo& adInfo) {
  LogIronSource(System::Format(" I got {0} adInfo: {1}", "OnRewardedVideoAdOpenedEvent", adInfo.ToString()));
  CurrentResult()->SetWasSuccess(true);
  RecordIntoResult(adInfo);
  SetState(AdState::Showing);
}

void LevelPlayRewardedProvider::OnAdRewardedEvent(const LevelPlaySDK::IronSourcePlacement& placement,
                                                  const LevelPlaySDK::LevelPlayAdInfo& adInfo) {
  LogIronSource(" I got OnRewardedVideoAdRewardedEvent, amount = " + std::to_string(placement.getRewardAmount()) +
                " name = " + placement.getRewardName() + " adInfo = " + adInfo.ToString());
  // No state is set, so the reward does not disturb the order of the show's states. The result
  // stays current until the next Show replaces it, so a reward that arrives after the closed event
  // still lands in the result of its own show.
  CurrentResult()->SetWasRewarded(true);
  RecordIntoResult(adInfo);
}

void LevelPlayRewardedProvider::OnAdShowFailedEvent(const LevelPlaySDK::IronSourceError& error,
                                                    const LevelPlaySDK::LevelPlayAdInfo& adInfo) {
  // The result receives this whole text, not just the SDK's description: code 5 with "no ad"
  // becomes "5 description : no ad adInfo = " followed by the record.
  const std::string description =
      System::Format("{0} description : {1} adInfo = {2}", error.getCode(), error.getDescription(), adInfo.ToString());
  LogIronSource(" I got OnRewardedVideoAdShowFailedEvent, code :  " + description);
  const auto result = CurrentResult();
  result->SetWasSuccess(false);
  RecordIntoResult(adInfo);
  result->SetErrorDescription(description);
  SetState(AdState::ShowFailed);
}

void LevelPlayRewardedProvider::OnAdClickedEvent(const LevelPlaySDK::IronSourcePlacement& placement,
                                                 const LevelPlaySDK::LevelPlayAdInfo& adInfo) {
  LogIronSource("I got OnRewardedVideoAdClickedEvent, name = " + placement.getRewardName() + " adInfo = " + adInfo.ToString());
  CurrentResult()->SetWasClicked(true);
  SetState(AdState::Clicked);
}

void LevelPlayRewardedProvider::OnAdClosedEvent(const LevelPlaySDK::LevelPlayAdInfo& adInfo) {
  LogIronSource(System::Format(" I got {0} adInfo revenue: {1}", "OnRewardedVideoAdClosedEvent",
                               adInfo.revenue ? System::Format("{0}", *adInfo.revenue) : std::string()));
  RecordIntoResult(adInfo);
  // Unlike the interstitial provider, this does not check for a next ad here. Finished is a state
  // from which HandleReady may report Ready, so a later ready or available event does that.
  SetState(AdState::Finished);
}

}  // namespace Velmarin::Advertisements::LevelPlay
