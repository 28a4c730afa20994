#pragma once
// Measures how long every frame takes (unscaled real time) into a ring buffer from start-up
// on, and owns the on-screen frame-time graph. The Tester GUI service forwards show, hide,
// marker and position requests to it; the "FPS Counter" page controls it.

#include <memory>

#include "Core/Modules/Foundation/Services/CoreService.h"
#include "Core/Modules/TesterGUI/Configuration/FPSCounterSettings.h"
#include "Core/Modules/TesterGUI/FpsCounter/FpsGraphDisplayer.h"
#include "Core/Modules/TesterGUI/FpsCounter/FrameTimeBuffer.h"
#include "Core/Modules/TesterGUI/FpsCounter/IFpsCounter.h"
#include "Platform/Runtime/Event.h"

namespace Velmarin::TesterGUI::FpsCounter {

class FpsCounterService : public CoreService, public virtual IFpsCounter {
 public:
  FpsCounterService();
  ~FpsCounterService() override;

  void SetVisbile(bool visible) override;
  void Show() { SetVisbile(true); }
  void Hide() { SetVisbile(false); }
  void PlaceFPSMarker() override { PlaceFPSMarker(std::string()); }
  void PlaceFPSMarker(const std::string& description);
  void SetNormalizedRect(::Engine::Rect normalizedRect) override;

  void StartMeasurements();
  void StopMeasurements();
  void OnUpdate() { CaptureSample(); }
  void CaptureSample();
  void RedrawTextureIfVisible();

  bool IsVisible() const { return isVisible_; }
  bool IsMeasuring() const { return isMeasuring_; }
  const std::shared_ptr<FrameTimeBuffer>& Samples() const { return samples_; }
  FpsGraphDisplayer* Displayer() const { return displayer_.get(); }
  std::shared_ptr<::Engine::Texture2D> texture() const { return displayer_ ? displayer_->Texture() : nullptr; }

 protected:
  void Initialize() override;
  void Deinitialize() override;

 private:
  Configuration::FPSCounterSettings settings_;
  std::shared_ptr<FrameTimeBuffer> samples_;
  std::unique_ptr<FpsGraphDisplayer> displayer_;
  bool isVisible_ = false;
  bool isMeasuring_ = false;
  System::EventToken updateToken_ = 0;
  System::EventToken redrawToken_ = 0;
  System::EventToken drawToken_ = 0;
  System::EventToken visibilityToken_ = 0;
};

}  // namespace Velmarin::TesterGUI::FpsCounter
