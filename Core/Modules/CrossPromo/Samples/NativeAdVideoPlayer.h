#pragma once
// The ready-made host of one embedded square ("Velmarin.CrossPromo.Samples.NativeAdVideoPlayer"):
// it owns a square render texture (`renderTextureResolution` pixels a side) shown in its raw
// image, asks the service every frame whether a square is ready at its placement ("default"
// when `placement` is empty) and, when one is, plays it into the texture on its own object.
// The raw image is switched on at the square's first Shown and off when the square hides;
// polling then goes on for the next square. A tap on the component clicks the square. Main
// thread.
//
// States: polling (no square, image off) -> showing (`IsShowingAd`, one square; image on from
// its first Shown) -> polling again once the square hides.

#include <cstdint>
#include <memory>
#include <string>

#include "Core/Modules/CrossPromo/EmbeddedSquare/EmbeddedSquare.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/Rendering/RenderTexture.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/UI/EventData.h"
#include "Platform/Engine/UI/RawImage.h"
#include "Platform/Runtime/FieldList.h"

namespace Velmarin::CrossPromo::Samples {

class NativeAdVideoPlayer : public ::Engine::ScriptBehaviour, public ::Engine::UI::IPointerClickHandler {
 public:
  // The editor's settings.
  std::string placement;
  std::int32_t renderTextureResolution = 512;
  ::Engine::Ref<::Engine::UI::RawImage> rawImage;

  // The placement asked for: "default" when `placement` is empty.
  std::string Placement() const { return placement.empty() ? std::string("default") : placement; }
  const std::shared_ptr<::Engine::RenderTexture>& RenderTexture() const { return renderTexture_; }
  bool IsShowingAd() const { return isShowingAd_; }
  const std::shared_ptr<EmbeddedSquare>& CurrentAd() const { return currentAd_; }
  // How many squares reached their first Shown here (the player's summary reports it).
  std::int32_t SquaresShown() const { return squaresShown_; }

  void OnPointerClick(::Engine::UI::PointerEventData& eventData) override;

  static void VisitFields(System::FieldList<NativeAdVideoPlayer>& f) {
    f.Public("placement", &NativeAdVideoPlayer::placement);
    f.Public("renderTextureResolution", &NativeAdVideoPlayer::renderTextureResolution);
    f.Public("rawImage", &NativeAdVideoPlayer::rawImage);
  }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ShowAd();
  void OnAdShown();
  void OnHideElementDisplayingAd(EmbeddedSquare& square);

  std::shared_ptr<::Engine::RenderTexture> renderTexture_;
  bool isShowingAd_ = false;
  bool isBeingDestroyed_ = false;
  std::shared_ptr<EmbeddedSquare> currentAd_;
  std::int32_t squaresShown_ = 0;
};

}  // namespace Velmarin::CrossPromo::Samples
