#pragma once
// The common base of the mediation providers (LevelPlay): the controller's prepare and
// show requests become the SDK's load and show calls, the SDK's callbacks become AdState
// reports (StateEventBase) and fields of the current result.
//
// - `Prepare(placement)`: binds the SDK callbacks at the first call (unbind, then bind, so
//   each is bound once); does nothing more when the ad is ready and the provider is past
//   PreInitialization; otherwise reports Preparing and loads (`PrepareInternal`), starting
//   the SDK first when it has not started (LevelPlayUtils; the callbacks are bound again
//   once after the start).
// - `Show(placement)`: prepares first unless Ready; an empty placement is the one of the
//   last Prepare; every show gets a fresh result; then `ShowInternal`.
// - `SetDynamicSegment(adInfo, isInterstitial)`: with the format's dynamic segmentation on
//   and a revenue in the record, moves the user to the segment its eCPM picks.
//
// T is the format's result contract. A provider lives as long as its controller; its
// destructor unbinds its callbacks. Main thread (the SDK raises its callbacks from its
// per-frame dispatch).

#include <memory>
#include <string>

#include "Core/Modules/LevelplayAdvertisementsProvider/Config/LevelPlayConfigNode.h"
#include "Core/Modules/LevelplayAdvertisementsProvider/LevelPlayUtils.h"
#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacade/Config/Config.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdUnitProvider.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/StateEventBase.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Platform/Runtime/Format.h"
#include "Platform/Sdks/LevelPlay/IronSource.h"
#include "Platform/Sdks/LevelPlay/LevelPlayRecords.h"

namespace Velmarin::Advertisements::LevelPlay {

template <class T>
class LevelPlayProviderBase : public StateEventBase, public virtual IAdUnitProvider<T> {
 public:
  LevelPlayProviderBase() = default;
  LevelPlayProviderBase(const LevelPlayProviderBase&) = delete;
  LevelPlayProviderBase& operator=(const LevelPlayProviderBase&) = delete;
  ~LevelPlayProviderBase() override = default;

  std::shared_ptr<T> CurrentResult() override {
    if (!currentResult_) currentResult_ = CreateResult(currentPlacement_);
    return currentResult_;
  }
  void Initialize() override { configNode_ = ReadConfigNode(); }
  void Deinitialize() override {}
  void Prepare(const std::string& placement) override;
  void Show(const std::string& placement) override;
  double ExpectedRevenue() const override { return expectedRevenue_; }

  const std::string& CurrentPlacement() const { return currentPlacement_; }
  const LevelPlayConfigNode& ConfigNode() const { return *Node(); }

  // Logs "[{class}:IS] {description}" at Info.
  void LogIronSource(const std::string& description) const {
    Log::InfoFormat("[{0}:IS] {1}", ClassName(), description);
  }
  void SetDynamicSegment(const LevelPlaySDK::LevelPlayAdInfo& adInfo, bool isInterstitial);

 protected:
  virtual std::shared_ptr<T> CreateResult(const std::string& placement) = 0;
  virtual void PrepareInternal(const std::string& placement) = 0;
  virtual void ShowInternal(const std::string& placement) = 0;
  virtual void BindEvents() = 0;
  virtual void UnbindEvents() = 0;

  std::string ClassName() const { return std::string(this->GetType().Name()); }
  static LevelPlaySDK::IronSource& Sdk() { return LevelPlaySDK::IronSource::Agent(); }
  const std::shared_ptr<LevelPlayConfigNode>& Node() const {
    if (!configNode_) configNode_ = ReadConfigNode();
    return configNode_;
  }
  // Keeps a revenue the record carries as the expected revenue.
  void TakeRevenue(const LevelPlaySDK::LevelPlayAdInfo& adInfo) {
    if (adInfo.revenue) expectedRevenue_ = *adInfo.revenue;
  }

  std::string currentPlacement_;
  std::shared_ptr<T> currentResult_;
  double expectedRevenue_ = 0.0;
  mutable std::shared_ptr<LevelPlayConfigNode> configNode_;
  bool eventBindingComplete_ = false;
  bool wereEventsAttached_ = false;

 private:
  static std::shared_ptr<LevelPlayConfigNode> ReadConfigNode() {
    std::shared_ptr<LevelPlayConfigNode> node;
    if (const auto& config = Core::Config()) node = config->GetConfigNode<LevelPlayConfigNode>(LevelPlayConfigNode::ConfigKey);
    return node ? node : std::make_shared<LevelPlayConfigNode>();
  }
  void RebindEvents() {
    try {
      UnbindEvents();
    } catch (...) {
      // Nothing was bound.
    }
    BindEvents();
  }

  // A preparation waits for the SDK's start.
  bool waitingForStart_ = false;
  // Read by the start-up callback: the provider may be gone when the SDK reports its start.
  std::shared_ptr<const char> alive_ = std::make_shared<const char>('\0');
};

template <class T>
void LevelPlayProviderBase<T>::Prepare(const std::string& placement) {
  Log::InfoFormat("[{0}]: prepare starting (state {1})", ClassName(), this->State());
  currentPlacement_ = placement;
  if (!wereEventsAttached_) {
    RebindEvents();
    wereEventsAttached_ = true;
  }
  if (this->IsReady() && this->State() != AdState::PreInitialization) {
    Log::InfoFormat("[{0}]: Prepare not starting (already in state {1})", ClassName(), this->State());
    return;
  }
  SetState(AdState::Preparing);
  if (LevelPlayUtils::IronSourceInitialized()) {
    PrepareInternal(placement);
    return;
  }
  Log::InfoFormat("[{0}]: prepare starting, Initializing IronSource (state {1})", ClassName(), this->State());
  // Preparations repeated while the start is under way (the controller's retries) share one
  // waiting callback, which prepares for the latest placement.
  if (waitingForStart_) return;
  waitingForStart_ = true;
  const std::weak_ptr<const char> alive = alive_;
  LevelPlayUtils::EnsureIronSourceIsInitialized([this, alive] {
    if (alive.expired()) return;
    waitingForStart_ = false;
    if (!eventBindingComplete_) {
      RebindEvents();
      eventBindingComplete_ = true;
    }
    PrepareInternal(currentPlacement_);
  });
}

template <class T>
void LevelPlayProviderBase<T>::Show(const std::string& placement) {
  Log::InfoFormat("[{0}]: {1} starting (state {2})", ClassName(), "Show", this->State());
  // An empty placement is the one of the last Prepare (resolved before a preparation here
  // would overwrite it).
  const std::string shown = placement.empty() ? currentPlacement_ : placement;
  if (this->State() != AdState::Ready) Prepare(shown);
  currentResult_ = CreateResult(shown);
  ShowInternal(shown);
}

template <class T>
void LevelPlayProviderBase<T>::SetDynamicSegment(const LevelPlaySDK::LevelPlayAdInfo& adInfo, bool isInterstitial) {
  const LevelPlayConfigNode& node = *Node();
  const bool enabled = isInterstitial ? node.interstitialDynamicSegmentation : node.rewardedDynamicSegmentation;
  if (!adInfo.revenue || !enabled) return;
  const double ecpm = *adInfo.revenue * 1000.0;
  LogIronSource(System::Format(":: {0} :: eCPM => {1}", "SetDynamicSegment", ecpm));
  const std::optional<std::string> segmentName = node.PickSegment(ecpm);
  if (!segmentName) return;
  LevelPlaySDK::IronSourceSegment segment;
  segment.segmentName = *segmentName;
  Sdk().setSegment(segment);
  LogIronSource(System::Format(":: {0} :: set new segment => {1}", "SetDynamicSegment", *segmentName));
}

}  // namespace Velmarin::Advertisements::LevelPlay
