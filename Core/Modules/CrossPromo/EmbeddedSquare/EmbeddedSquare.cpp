/*
 * Plays promoted video ads into a texture supplied by the game and handles their taps, impressions
 * and succession. Show stores the texture, host and hide handler, then StartPlayback sets up the
 * player on the main thread. When a video ends, OnLoopPointReached lets it loop, hides the square
 * or calls Next, which swaps in another ad's data and starts playback again on the same object.
 * The asset URL and ad info therefore change during a square's life, while its events, flags and
 * texture stay. Hide ends that life for good. Service calls go through a weakly held controller
 * that is locked at each use.
 */
#include "Core/Modules/CrossPromo/EmbeddedSquare/EmbeddedSquare.h"

#include <cmath>
#include <limits>

#include "Core/Modules/CrossPromo/Controllers/EmbeddedSquareController.h"
#include "Core/Modules/CrossPromo/CrossPromoService.h"
#include "Core/Modules/Foundation/Diagnostics/Exceptions.h"
#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Engine/Object.h"
#include "Platform/Runtime/Exception.h"

namespace Velmarin::CrossPromo {

using System::Threading::Tasks::Task;

// The weak handle does not keep the controller alive. Once it is gone, Next hides the square and
// impressions are skipped.
EmbeddedSquare::EmbeddedSquare(std::string assetUrl, std::shared_ptr<CrossPromo::DisplayedAdInfo> adInfo,
                               std::weak_ptr<EmbeddedSquareController> controller)
    : assetUrl_(std::move(assetUrl)), currentlyDisplayedAdInfo_(std::move(adInfo)), controller_(std::move(controller)) {}

// Callers still test the result, because their code also covers the case where Exceptions::Throw
// reports and returns instead of unwinding.
bool EmbeddedSquare::CanBeUsed() const {
  if (!isDestroyed_) return true;
  Exceptions::Throw(System::InvalidOperationException(
      "This ad is disposed and should no longer be used. Request new ad through the service."));
  return false;
}

void EmbeddedSquare::Show() {
  Exceptions::Throw(System::NotSupportedException(
      "IAd.Show() is not supported for EmbeddedSquare: cast the ad to EmbeddedSquare and call Show with a render "
      "texture and a host object."));
}

void EmbeddedSquare::Show(std::shared_ptr<::Engine::RenderTexture> targetTexture, ::Engine::GameObject* host,
                          HideHandler hideElementDisplayingAdHandler) {
  // Only a disposed square raises ShowFailed; the null checks below report the argument and leave
  // the event alone. Nothing is stored until every check has passed, so a rejected call keeps the
  // previous state.
  if (!CanBeUsed()) {
    showFailed_.Invoke();
    return;
  }
  if (!hideElementDisplayingAdHandler) {
    Exceptions::Throw(System::ArgumentNullException("hideElementDisplayingAdHandler"));
    return;
  }
  if (!host) {
    Exceptions::Throw(System::ArgumentNullException("host"));
    return;
  }
  if (!targetTexture) {
    Exceptions::Throw(System::ArgumentNullException("targetTexture"));
    return;
  }
  renderTexture_ = std::move(targetTexture);
  hideElementDisplayingAd_ = std::move(hideElementDisplayingAdHandler);
  hostSceneObject_ = *host;
  if (Utility::ThreadUtility::IsMainThread()) {
    StartPlayback();
  } else {
    // The queued call holds the square weakly, so it does not prolong its life. If Hide runs
    // first, it clears hostSceneObject_ and StartPlayback stops at its host check.
    const std::weak_ptr<EmbeddedSquare> weak = weak_from_this();
    Utility::ThreadUtility::ExecuteOnMainThread([weak] {
      if (const auto self = weak.lock()) self->StartPlayback();
    });
  }
}

void EmbeddedSquare::StartPlayback() {
  ::Engine::GameObject* host = hostSceneObject_.Get();
  if (!host) return;
  // Next comes through here again for each new ad, so the component is added once and then reused.
  if (!videoPlayer_) videoPlayer_ = host->AddComponent<::Engine::VideoPlayer>();
  ::Engine::VideoPlayer& player = *videoPlayer_;
  player.source = ::Engine::VideoSource::Url;
  player.renderMode = ::Engine::VideoRenderMode::RenderTexture;
  player.targetTexture = renderTexture_;
  player.audioOutputMode = ::Engine::VideoAudioOutputMode::None;
  // Taking the handler off first keeps it registered once; otherwise a restart in mid-video would
  // make one ending run OnLoopPointReached twice.
  player.LoopPointReached().Remove(this, 0);
  player.LoopPointReached().Add(this, 0, [this](::Engine::VideoPlayer& p) { OnLoopPointReached(p); });
  // With both flags at their default of true this is false: moving on to the next ad wins over
  // looping.
  player.isLooping = LoopCreationInManualMode && !AutoDisplayNextCreation;
  player.SetUrl(assetUrl_);
  // Raised for every playback start, so a square that moves through three ads raises Shown three
  // times.
  shown_.Invoke();
  Log::Info("[CP] Show embedded square with promoted app id " +
            currentlyDisplayedAdInfo_->PromotedAppId().value_or("") + ".");
  if (AutoExecuteImpression) SendImpression();
}

void EmbeddedSquare::OnLoopPointReached(::Engine::VideoPlayer& player) {
  // Keep this square alive while a handler of the player runs it.
  const std::shared_ptr<EmbeddedSquare> self = shared_from_this();
  // Removed before the branches because each leaves it differently: Next restores it through
  // StartPlayback, Hide leaves it off, and looping adds it back.
  player.LoopPointReached().Remove(this, 0);
  if (AutoDisplayNextCreation) {
    Next();
  } else if (!LoopCreationInManualMode) {
    Log::Info("[CP] No ad is available for embedded square.");
    Hide();
  } else {
    // The player keeps looping; its handler goes back on for the next end.
    player.LoopPointReached().Add(this, 0, [this](::Engine::VideoPlayer& p) { OnLoopPointReached(p); });
  }
}

void EmbeddedSquare::Next() {
  Log::Info("[CP] Attempt to create the next ad in Embedded square.");
  if (!CanBeUsed()) {
    showFailed_.Invoke();
    return;
  }
  std::shared_ptr<EmbeddedSquare> next;
  // A lost controller, no ready ad and an ad of another type all leave next null and end in Hide.
  if (const auto controller = controller_.lock())
    next = std::dynamic_pointer_cast<EmbeddedSquare>(
        controller->Service().GetAd(AdUnit::EmbeddedSquare, currentlyDisplayedAdInfo_->PlacementIdentifier()));
  if (next) {
    // Only the URL and the ad info are taken over. The fetched square is dropped, and this one
    // keeps its own subscribers and flags.
    assetUrl_ = next->assetUrl_;
    currentlyDisplayedAdInfo_ = next->currentlyDisplayedAdInfo_;
    StartPlayback();
    return;
  }
  Log::Info("[CP] No ad is available for embedded square.");
  Hide();
}

void EmbeddedSquare::DelayedNext(float delayInSeconds) {
  if (delayInSeconds < 0) ::Engine::Debug::LogWarning("[CP] Delay has been set to be less than 0!");
  // denorm_min is the smallest positive float, so this catches zero and every negative delay.
  if (delayInSeconds < std::numeric_limits<float>::denorm_min()) {
    Next();
    return;
  }
  // Cuts the delay to whole milliseconds: 1.2345 s becomes 1234 ms and is passed on as 1.234 s. A
  // delay of 0.0004 s becomes 0 but still goes through the host.
  const auto milliseconds = static_cast<std::int64_t>(std::trunc(static_cast<double>(delayInSeconds) * 1000.0));
  const std::weak_ptr<EmbeddedSquare> weak = weak_from_this();
  auto move = [weak] {
    const auto self = weak.lock();
    if (!self) return;
    // The delayed call runs outside the try block of Click, so it needs its own handling.
    try {
      self->Next();
    } catch (const System::Exception& exception) {
      Exceptions::Throw(exception);
    }
  };
  // Without a behaviour host there is nothing to wait on, and the move happens at once.
  if (const auto host = Core::BehaviourHost())
    host->InvokeAfterRealtime(std::move(move), static_cast<float>(milliseconds) / 1000.0f);
  else
    move();
}

void EmbeddedSquare::Click() {
  try {
    if (isDestroyed_) {
      // Called for its report only; the result is already known.
      CanBeUsed();
      return;
    }
    // A tap during a running chain is dropped entirely: no Clicked event and no configured
    // behaviour.
    if (currentClickTask_) return;
    const auto controller = controller_.lock();
    if (controller)
      currentClickTask_ = controller->Service().ExecuteClickAsync(AdUnit::EmbeddedSquare, currentlyDisplayedAdInfo_);
    std::shared_ptr<EmbeddedSquareAdUnitConfiguration> configuration;
    if (controller && controller->Service().ConfigNode())
      configuration = controller->Service().ConfigNode()->embeddedSquareConfiguration;
    else
      Exceptions::Throw(System::NullReferenceException("The configuration node \"CrossPromo\" cannot be read."));
    // The coroutine is given a shared handle, so the square outlives a Hide until the chain
    // finishes. Clicked and the configured behaviour do not wait for the outcome.
    WaitForClick(shared_from_this()).Forget();
    clicked_.Invoke();
    if (!configuration) {
      DelayedNext(0);
      return;
    }
    switch (configuration->behaviourOnClick) {
      case EmbeddedSquareBehaviourOnClick::DoNothing: break;
      case EmbeddedSquareBehaviourOnClick::Hide: Hide(); break;
      case EmbeddedSquareBehaviourOnClick::ShowNextVideo: DelayedNext(configuration->nextVideoDelay); break;
      default: Exceptions::Throw(System::ArgumentOutOfRangeException("behaviourOnClick")); break;
    }
  } catch (const System::Exception& exception) {
    Log::ErrorFormat("[CP] Exception during click.\n{0}", exception.ToString());
  } catch (const std::exception& exception) {
    Log::ErrorFormat("[CP] Exception during click.\n{0}", std::string(exception.what()));
  }
}

// Started with Forget, so nobody awaits it; failures are caught and logged here. Every path ends
// by resetting currentClickTask_, which lets the next tap through.
Task<void> EmbeddedSquare::WaitForClick(std::shared_ptr<EmbeddedSquare> self) {
  try {
    if (!currentClickTask_) throw System::InvalidOperationException("No click chain was started.");
    const Task<bool> chain = *currentClickTask_;
    const bool result = co_await chain;
    currentlyDisplayedAdInfo_->SetAlreadyClicked(result);
    currentClickTask_.reset();
  } catch (const System::Exception& exception) {
    Log::WarningFormat("[CP] Waiting for click task failed: {0}.", exception.ToString());
    // A failed chain releases the guard: the square would otherwise ignore every later tap.
    currentClickTask_.reset();
  } catch (const std::exception& exception) {
    Log::WarningFormat("[CP] Waiting for click task failed: {0}.", std::string(exception.what()));
    currentClickTask_.reset();
  }
  (void)self;
}

void EmbeddedSquare::Hide() {
  if (!CanBeUsed()) return;
  // The callbacks below may release the last outside handle; this one keeps the members valid to
  // the end.
  const std::shared_ptr<EmbeddedSquare> self = shared_from_this();
  // Set before any callback runs, so a Hide called from one stops at CanBeUsed instead of tearing
  // down twice.
  isDestroyed_ = true;
  if (::Engine::VideoPlayer* player = videoPlayer_.Get()) {
    player->LoopPointReached().Remove(this, 0);
    player->Stop();
    ::Engine::Object::Destroy(*player);
  }
  videoPlayer_ = {};
  // Runs while the host and texture are still held, but after the player has been stopped and
  // destroyed.
  if (hideElementDisplayingAd_) hideElementDisplayingAd_(*this);
  hostSceneObject_ = {};
  renderTexture_.reset();
  hidden_.Invoke();
  // Hidden fires once in a square's life, so its subscribers are released afterwards.
  hidden_.Clear();
  hideElementDisplayingAd_ = nullptr;
  Log::Info("[CP] Hiding embedded square.");
}

void EmbeddedSquare::Impress() {
  if (!CanBeUsed()) return;
  // Does nothing while AutoExecuteImpression is on, since StartPlayback has already sent the
  // impression; this avoids a second one.
  if (!AutoExecuteImpression) SendImpression();
}

void EmbeddedSquare::SendImpression() {
  if (const auto controller = controller_.lock())
    controller->Service().ExecuteImpression(AdUnit::EmbeddedSquare, currentlyDisplayedAdInfo_, true);
}

// Applies to the current ad only: Next replaces the ad info, and parameters added earlier are not
// copied across.
void EmbeddedSquare::AddTrackingParam(const std::string& key, const std::string& value) {
  if (currentlyDisplayedAdInfo_->trackingEvents) currentlyDisplayedAdInfo_->trackingEvents->AddParameter(key, value);
}

}  // namespace Velmarin::CrossPromo
