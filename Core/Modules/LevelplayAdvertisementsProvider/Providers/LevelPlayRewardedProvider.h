#pragma once
// The mediation network's rewarded ads.
//
// - Ready is the SDK's `isRewardedVideoAvailable()`. Preparing reports Ready at once when an
//   ad is available; otherwise, with `automaticRewardedLoading` off, it asks the SDK to load
//   one; with it on the SDK loads by itself and reports availability.
// - A ready or available ad keeps its revenue as the expected revenue, may move the user to
//   another segment and reports Ready only from Preparing or Finished (an ad that becomes
//   available during a show does not disturb it).
// - The show: WillShow, then the SDK's opened (Showing, success), rewarded (`WasRewarded`),
//   clicked (Clicked), show-failed (ShowFailed with the error) and closed (Finished) events.
// - `IsCapped` is the SDK's placement cap.

#include <memory>
#include <string>

#include "Core/Modules/LevelplayAdvertisementsProvider/Providers/LevelPlayProviderBase.h"
#include "Core/Modules/LevelplayAdvertisementsProvider/Providers/LevelPlayResults.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IPlacementCap.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IRewardedAdResult.h"

namespace Velmarin::Advertisements::LevelPlay {

class LevelPlayRewardedProvider : public LevelPlayProviderBase<IRewardedAdResult>, public virtual IPlacementCap {
 public:
  LevelPlayRewardedProvider() = default;
  ~LevelPlayRewardedProvider() override;

  bool IsReady() const override;
  bool IsCapped(const std::string& placement) const override;

  // The SDK's callbacks.
  void OnAdReadyEvent(const LevelPlaySDK::LevelPlayAdInfo& adInfo);
  void OnAdAvailableEvent(const LevelPlaySDK::LevelPlayAdInfo& adInfo);
  void OnAdOpenedEvent(const LevelPlaySDK::LevelPlayAdInfo& adInfo);
  void OnAdRewardedEvent(const LevelPlaySDK::IronSourcePlacement& placement, const LevelPlaySDK::LevelPlayAdInfo& adInfo);
  void OnAdShowFailedEvent(const LevelPlaySDK::IronSourceError& error, const LevelPlaySDK::LevelPlayAdInfo& adInfo);
  void OnAdClickedEvent(const LevelPlaySDK::IronSourcePlacement& placement, const LevelPlaySDK::LevelPlayAdInfo& adInfo);
  void OnAdClosedEvent(const LevelPlaySDK::LevelPlayAdInfo& adInfo);

 protected:
  std::shared_ptr<IRewardedAdResult> CreateResult(const std::string& placement) override;
  void PrepareInternal(const std::string& placement) override;
  void ShowInternal(const std::string& placement) override;
  void BindEvents() override;
  void UnbindEvents() override;

 private:
  void HandleReady(const std::string& handler, const LevelPlaySDK::LevelPlayAdInfo& adInfo);
  void RecordIntoResult(const LevelPlaySDK::LevelPlayAdInfo& adInfo);
};

}  // namespace Velmarin::Advertisements::LevelPlay
