#pragma once
// The mediation network's interstitial ads.
//
// - Ready is the SDK's `isInterstitialReady()`. Preparing always asks the SDK to load, then
//   reports Ready at once when an ad is ready already.
// - A ready event keeps its revenue as the expected revenue, may move the user to another
//   segment and reports Ready in every state; a failed load reports PrepareFailed.
// - The show: WillShow, then opened / show-succeeded (Showing, once), clicked (Clicked),
//   show-failed (ShowFailed with the error's description) and closed (Finished, then Ready
//   at once when another ad is loaded already).
// - `IsCapped` is the SDK's placement cap.

#include <memory>
#include <string>

#include "Core/Modules/LevelplayAdvertisementsProvider/Providers/LevelPlayProviderBase.h"
#include "Core/Modules/LevelplayAdvertisementsProvider/Providers/LevelPlayResults.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IInterstitialAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IPlacementCap.h"

namespace Velmarin::Advertisements::LevelPlay {

class LevelPlayInterstitialProvider : public LevelPlayProviderBase<IInterstitialAdResult>, public virtual IPlacementCap {
 public:
  LevelPlayInterstitialProvider() = default;
  ~LevelPlayInterstitialProvider() override;

  bool IsReady() const override;
  bool IsCapped(const std::string& placement) const override;

  // The SDK's callbacks.
  void OnAdReadyEvent(const LevelPlaySDK::LevelPlayAdInfo& adInfo);
  void OnAdLoadFailedEvent(const LevelPlaySDK::IronSourceError& error);
  void OnAdOpenedEvent(const LevelPlaySDK::LevelPlayAdInfo& adInfo);
  void OnAdShowSucceededEvent(const LevelPlaySDK::LevelPlayAdInfo& adInfo);
  void OnAdShowFailedEvent(const LevelPlaySDK::IronSourceError& error, const LevelPlaySDK::LevelPlayAdInfo& adInfo);
  void OnAdClickedEvent(const LevelPlaySDK::LevelPlayAdInfo& adInfo);
  void OnAdClosedEvent(const LevelPlaySDK::LevelPlayAdInfo& adInfo);
  // A failed show whose error or ad-info record may be missing (null): the result fails
  // with the error's description when there is one.
  void HandleShowFailed(const LevelPlaySDK::IronSourceError* error, const LevelPlaySDK::LevelPlayAdInfo* adInfo);

 protected:
  std::shared_ptr<IInterstitialAdResult> CreateResult(const std::string& placement) override;
  void PrepareInternal(const std::string& placement) override;
  void ShowInternal(const std::string& placement) override;
  void BindEvents() override;
  void UnbindEvents() override;

 private:
  void RecordIntoResult(const LevelPlaySDK::LevelPlayAdInfo* adInfo);
};

}  // namespace Velmarin::Advertisements::LevelPlay
