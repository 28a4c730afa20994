/*
 * Polls for an embedded square, plays it into a texture of its own and returns to polling when the
 * square hides. isShowingAd_ gates the polling in Update, and currentAd_ holds the square from
 * ShowAd until the hide callback or OnDestroy drops it.
 */
#include "Core/Modules/CrossPromo/Samples/NativeAdVideoPlayer.h"

#include "Core/Modules/CrossPromo/CrossPromoService.h"
#include "Core/Modules/CrossPromo/Utility/ServiceLookup.h"
#include "Core/Modules/Logger/Log.h"

namespace Velmarin::CrossPromo::Samples {

void NativeAdVideoPlayer::Awake() {
  // A temporary texture has to be given back, which OnDestroy does.
  renderTexture_ = ::Engine::RenderTexture::GetTemporary(
      renderTextureResolution, renderTextureResolution, 0, ::Engine::RenderTextureFormat::ARGB32,
      ::Engine::RenderTextureReadWrite::Linear, 1,
      static_cast<::Engine::RenderTextureMemoryless>(static_cast<std::int32_t>(::Engine::RenderTextureMemoryless::Depth) |
                                                     static_cast<std::int32_t>(::Engine::RenderTextureMemoryless::MSAA)));
  if (rawImage) rawImage->SetTexture(renderTexture_);
}

void NativeAdVideoPlayer::Update() {
  if (isShowingAd_) return;
  const auto service = ServiceLookup::Get();
  if (service && service->IsAdAvailable(AdUnit::EmbeddedSquare, Placement())) ShowAd();
}

void NativeAdVideoPlayer::ShowAd() {
  Log::Info("[CP] Show Ad");
  isShowingAd_ = true;
  if (!currentAd_) {
    const auto service = ServiceLookup::Get();
    currentAd_ = service ? service->GetAd<EmbeddedSquare>(Placement()) : nullptr;
    if (!currentAd_) {
      // Reported available but none handed out: keep polling.
      isShowingAd_ = false;
      return;
    }
  }
  // Subscribed before Show, so a Shown raised during that call is not missed.
  currentAd_->Shown().Add(this, 0, [this] { OnAdShown(); });
  currentAd_->Show(renderTexture_, &GetGameObject(),
                   [this](EmbeddedSquare& square) { OnHideElementDisplayingAd(square); });
}

void NativeAdVideoPlayer::OnAdShown() {
  // Unsubscribing at the first Shown keeps a repeated event from counting the same square twice.
  if (currentAd_) currentAd_->Shown().Remove(this, 0);
  ++squaresShown_;
  if (rawImage) rawImage->SetEnabled(true);
}

void NativeAdVideoPlayer::OnHideElementDisplayingAd(EmbeddedSquare&) {
  // Hide in OnDestroy may call back here; returning early leaves currentAd_ and the image to
  // OnDestroy.
  if (isBeingDestroyed_) return;
  currentAd_.reset();
  isShowingAd_ = false;
  if (rawImage) rawImage->SetEnabled(false);
}

void NativeAdVideoPlayer::OnPointerClick(::Engine::UI::PointerEventData&) {
  Log::Info("[CP] Clicked an ad");
  if (currentAd_) currentAd_->Click();
}

void NativeAdVideoPlayer::OnDestroy() {
  // Must be set before Hide, or the hide callback would reset the state in the middle of the
  // teardown.
  isBeingDestroyed_ = true;
  if (currentAd_) {
    currentAd_->Shown().Remove(this, 0);
    currentAd_->Hide();
  }
  currentAd_.reset();
  // The image lets go of the texture before it is released, so it does not keep drawing one that
  // may be reused.
  if (rawImage) rawImage->SetTexture(nullptr);
  ::Engine::RenderTexture::ReleaseTemporary(renderTexture_);
  renderTexture_.reset();
}

}  // namespace Velmarin::CrossPromo::Samples
