#pragma once
// The embedded square ("Velmarin.CrossPromo.EmbeddedSquare"): the network's in-game video ad.
// The game hands it a render texture, a host scene object and a hide handler (`Show(...)`);
// the square adds a video player to the host and plays the promoted app's video file into the
// texture. At the end of a video it moves on to the next ready ad of its placement (taking over
// that ad's data, in the same texture), loops, or hides, after its three flags. A tap runs the
// click chain (one at a time), raises Clicked and then does what the node "CrossPromo" says
// (`embeddedSquareConfiguration.behaviourOnClick`). Each playback start sends an impression
// (which also moves the placement queue on) unless `AutoExecuteImpression` is off.
//
// A hidden square is disposed: every further operation reports "This ad is disposed and should
// no longer be used. Request new ad through the service." through Exceptions::Throw.
// `IAd::Show()` is not supported. Show may be called from any thread; the rest runs on the main
// thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Core/Modules/CrossPromo/Model/DisplayedAdInfo.h"
#include "Core/Modules/CrossPromoInterface/IAd.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/Rendering/RenderTexture.h"
#include "Platform/Engine/Video/VideoPlayer.h"
#include "Platform/Runtime/Tasks/Task.h"

namespace Velmarin::CrossPromo {

class EmbeddedSquareController;

class EmbeddedSquare : public virtual IAd, public std::enable_shared_from_this<EmbeddedSquare> {
 public:
  using HideHandler = std::function<void(EmbeddedSquare&)>;

  EmbeddedSquare(std::string assetUrl, std::shared_ptr<CrossPromo::DisplayedAdInfo> adInfo,
                 std::weak_ptr<EmbeddedSquareController> controller);

  bool AutoExecuteImpression = true;
  bool AutoDisplayNextCreation = true;
  bool LoopCreationInManualMode = true;

  System::Event<>& Shown() override { return shown_; }
  System::Event<>& Hidden() override { return hidden_; }
  System::Event<>& ShowFailed() override { return showFailed_; }
  System::Event<>& Clicked() override { return clicked_; }
  // The snapshot itself: marks written through it stay.
  std::shared_ptr<IAdInfo> DisplayedAdInfo() const override { return currentlyDisplayedAdInfo_; }

  // Not supported: the square needs a texture and a host.
  void Show() override;
  void Show(std::shared_ptr<::Engine::RenderTexture> targetTexture, ::Engine::GameObject* host,
            HideHandler hideElementDisplayingAdHandler);
  void Click() override;
  void Hide() override;
  void Destroy() override { Hide(); }
  void Impress() override;
  void AddTrackingParam(const std::string& key, const std::string& value) override;

  const std::string& AssetUrl() const { return assetUrl_; }
  bool IsDestroyed() const { return isDestroyed_; }
  ::Engine::VideoPlayer* VideoPlayer() const { return videoPlayer_ ? videoPlayer_.Get() : nullptr; }
  bool IsClickInProgress() const { return currentClickTask_.has_value(); }

  // Moves to the next ready ad of the placement now, or hides the square without one.
  void Next();
  // The same after `delayInSeconds` (at once for zero or less).
  void DelayedNext(float delayInSeconds);

 private:
  bool CanBeUsed() const;
  void StartPlayback();
  void OnLoopPointReached(::Engine::VideoPlayer& player);
  void SendImpression();
  System::Threading::Tasks::Task<void> WaitForClick(std::shared_ptr<EmbeddedSquare> self);

  std::string assetUrl_;
  std::shared_ptr<CrossPromo::DisplayedAdInfo> currentlyDisplayedAdInfo_;
  bool isDestroyed_ = false;
  System::Event<> shown_, hidden_, showFailed_, clicked_;
  ::Engine::Ref<::Engine::VideoPlayer> videoPlayer_;
  ::Engine::Ref<::Engine::GameObject> hostSceneObject_;
  std::shared_ptr<::Engine::RenderTexture> renderTexture_;
  HideHandler hideElementDisplayingAd_;
  std::optional<System::Threading::Tasks::Task<bool>> currentClickTask_;
  std::weak_ptr<EmbeddedSquareController> controller_;
};

}  // namespace Velmarin::CrossPromo
