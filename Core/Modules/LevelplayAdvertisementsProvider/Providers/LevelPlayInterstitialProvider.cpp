/*
 * Turns the base class's prepare and show steps into IronSource interstitial calls, and the SDK's
 * interstitial callbacks into AdState changes and fields of the current result. Control comes down
 * from the base's Prepare and Show through the protected overrides and comes back later through
 * the handlers that BindEvents registers. Both directions meet in the state and in the result,
 * which Show replaces just before ShowInternal runs. Handlers that write to the result do so
 * before they set the state, so whoever reacts to the state finds the result filled.
 */
#include "Core/Modules/LevelplayAdvertisementsProvider/Providers/LevelPlayInterstitialProvider.h"

#include "Platform/Sdks/LevelPlay/IronSourceEvents.h"

namespace Velmarin::Advertisements::LevelPlay {

using LevelPlaySDK::IronSourceInterstitialEvents;
using Self = LevelPlayInterstitialProvider;

// The unbinding belongs in this destructor: once the base destructor runs, the virtual call can no
// longer reach this override, while the static events would still hold the address of this object.
LevelPlayInterstitialProvider::~LevelPlayInterstitialProvider() { UnbindEvents(); }

bool LevelPlayInterstitialProvider::IsReady() const { return Sdk().isInterstitialReady(); }

bool LevelPlayInterstitialProvider::IsCapped(const std::string& placement) const {
  return Sdk().isInterstitialPlacementCapped(placement);
}

std::shared_ptr<IInterstitialAdResult> LevelPlayInterstitialProvider::CreateResult(const std::string& placement) {
  // RecordIntoResult casts the current result back to this concrete type to reach `adInfo`, so
  // another type here would lose the ad-info record.
  return std::make_shared<LevelPlayInterstitialAdResult>(placement);
}

void LevelPlayInterstitialProvider::PrepareInternal(const std::string& /*placement*/) {
  // The load call takes no placement, so the argument goes unused. Ready normally arrives later
  // through OnAdReadyEvent; the check below covers an ad that is loaded already, for example when
  // Prepare was called in PreInitialization and therefore did not return early.
  Sdk().loadInterstitial();
  if (IsReady()) SetState(AdState::Ready);
}

void LevelPlayInterstitialProvider::ShowInternal(const std::string& placement) {
  if (!IsReady()) Log::Info("[" + ClassName() + ":ShowInternal] IronSource interstitial is not ready while calling show!");
  // Set before the SDK call, so that an event raised from inside that call finds WillShow and its
  // own state is not overwritten afterwards.
  SetState(AdState::WillShow);
  Sdk().showInterstitial(placement);
}

void LevelPlayInterstitialProvider::BindEvents() {
  // Each Add here has a Remove with the same object and method in UnbindEvents; an event added to
  // one list must be added to the other.
  IronSourceInterstitialEvents::onAdReadyEvent.Add(this, &Self::OnAdReadyEvent);
  IronSourceInterstitialEvents::onAdLoadFailedEvent.Add(this, &Self::OnAdLoadFailedEvent);
  IronSourceInterstitialEvents::onAdOpenedEvent.Add(this, &Self::OnAdOpenedEvent);
  IronSourceInterstitialEvents::onAdShowSucceededEvent.Add(this, &Self::OnAdShowSucceededEvent);
  IronSourceInterstitialEvents::onAdShowFailedEvent.Add(this, &Self::OnAdShowFailedEvent);
  IronSourceInterstitialEvents::onAdClickedEvent.Add(this, &Self::OnAdClickedEvent);
  IronSourceInterstitialEvents::onAdClosedEvent.Add(this, &Self::OnAdClosedEvent);
}

void LevelPlayInterstitialProvider::UnbindEvents() {
  IronSourceInterstitialEvents::onAdReadyEvent.Remove(this, &Self::OnAdReadyEvent);
  IronSourceInterstitialEvents::onAdLoadFailedEvent.Remove(this, &Self::OnAdLoadFailedEvent);
  IronSourceInterstitialEvents::onAdOpenedEvent.Remove(this, &Self::OnAdOpenedEvent);
  IronSourceInterstitialEvents::onAdShowSucceededEvent.Remove(this, &Self::OnAdShowSucceededEvent);
  IronSourceInterstitialEvents::onAdShowFailedEvent.Remove(this, &Self::OnAdShowFailedEvent);
  IronSourceInterstitialEvents::onAdClickedEvent.Remove(this, &Self::OnAdClickedEvent);
  IronSourceInterstitialEvents::onAdClosedEvent.Remove(this, &Self::OnAdClosedEvent);
}

void LevelPlayInterstitialProvider::RecordIntoResult(const LevelPlaySDK::LevelPlayAdInfo* adInfo) {
  // CurrentResult creates a result when there is none, so an event that arrives before the first
  // show still has an object to write to. A null record clears whatever an earlier event stored.
  if (auto result = std::dynamic_pointer_cast<LevelPlayInterstitialAdResult>(CurrentResult())) {
    if (adInfo) result->adInfo = *adInfo;
    else result->adInfo.reset();
  } else {
    Log::Info("[" + ClassName() + ":SetAdInto resultAsIronSource==null!");
  }
}

void LevelPlayInterstitialProvider::OnAdReadyEvent(const LevelPlaySDK::LevelPlayAdInfo& adInfo) {
  LogIronSource(System::Format(" I got {0}, state is {1}", "OnInterstitialAdReadyEvent", State()));
  // Revenue and segment are handled before Ready is reported, so a listener to Ready already reads
  // the new ExpectedRevenue. Without a revenue in the record both calls change nothing and the
  // earlier expected revenue stays. A revenue of 0.02 gives an eCPM of 20 for the segment choice.
  TakeRevenue(adInfo);
  SetDynamicSegment(adInfo, true);
  SetState(AdState::Ready);
}

void LevelPlayInterstitialProvider::OnAdLoadFailedEvent(const LevelPlaySDK::IronSourceError& error) {
  LogIronSource(System::Format(" I got {0}, code: {1}", "OnInterstitialAdLoadFailedEvent", error.getCode()) +
                System::Format(", description : {0} state is {1}", error.getDescription(), State()));
  SetState(AdState::PrepareFailed);
}

void LevelPlayInterstitialProvider::OnAdOpenedEvent(const LevelPlaySDK::LevelPlayAdInfo& adInfo) {
  RecordIntoResult(&adInfo);
  LogIronSource(System::Format(" I got {0}, not triggering the response  adInfo: {1}", "OnInterstitialAdOpenedEvent",
                               adInfo.ToString()));
  CurrentResult()->SetWasSuccess(true);
  SetState(AdState::Showing);
}

void LevelPlayInterstitialProvider::OnAdShowSucceededEvent(const LevelPlaySDK::LevelPlayAdInfo& adInfo) {
  LogIronSource(System::Format(" I got {0}  adInfo: {1} revenue {2}", "OnInterstitialAdShowSucceededEvent", adInfo.ToString(),
                               adInfo.revenue ? System::Format("{0}", *adInfo.revenue) : std::string()));
  CurrentResult()->SetWasSuccess(true);
  RecordIntoResult(&adInfo);
  // When OnAdOpenedEvent has already set Showing, this check keeps the same state from being set
  // twice; when this event comes first, it sets Showing itself.
  if (State() != AdState::Showing) SetState(AdState::Showing);
}

void LevelPlayInterstitialProvider::OnAdShowFailedEvent(const LevelPlaySDK::IronSourceError& error,
                                                        const LevelPlaySDK::LevelPlayAdInfo& adInfo) {
  HandleShowFailed(&error, &adInfo);
}

void LevelPlayInterstitialProvider::HandleShowFailed(const LevelPlaySDK::IronSourceError* error,
                                                     const LevelPlaySDK::LevelPlayAdInfo* adInfo) {
  // The detailed line reads both records, so it needs both pointers; the steps after it cope with
  // either one being null.
  if (error && adInfo) {
    LogIronSource(System::Format(" I got {0}, adIndo {1} code :  ", "OnInterstitialAdShowFailedEvent", adInfo->ToString()) +
                  System::Format("{0}, description : {1}", error->getCode(), error->getDescription()));
  } else {
    LogIronSource(" OnInterstitialAdShowFailedEvent error or adInfo is null");
  }
  const auto result = CurrentResult();
  result->SetWasSuccess(false);
  // A missing error leaves no description rather than reading one that is not there.
  if (error) result->SetErrorDescription(error->getDescription());
  // With a null adInfo this removes the record that an opened event may have stored for the same
  // show.
  RecordIntoResult(adInfo);
  SetState(AdState::ShowFailed);
}

void LevelPlayInterstitialProvider::OnAdClickedEvent(const LevelPlaySDK::LevelPlayAdInfo& adInfo) {
  LogIronSource(System::Format(" I got {0}  adInfo: {1}", "OnInterstitialAdClickedEvent", adInfo.ToString()));
  CurrentResult()->SetWasClicked(true);
  SetState(AdState::Clicked);
}

void LevelPlayInterstitialProvider::OnAdClosedEvent(const LevelPlaySDK::LevelPlayAdInfo& adInfo) {
  LogIronSource(System::Format(" I got {0} adInfo: {1}", "OnInterstitialAdClosedEvent", adInfo.ToString()));
  RecordIntoResult(&adInfo);
  // Finished comes first so that the end of this show is reported before the next ad's Ready.
  // Ending in Ready lets the next Show skip its preparation.
  SetState(AdState::Finished);
  if (Sdk().isInterstitialReady()) SetState(AdState::Ready);
}

}  // namespace Velmarin::Advertisements::LevelPlay
