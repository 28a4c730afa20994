#pragma once
// The tool page "FPS Counter": shows and hides the frame-time graph, sets its opacity and
// screen position (stored sliders and two presets), the engine's target frame rate, and
// places markers. Filled anew on every show of the tool.

#include <memory>
#include <string>

#include "Core/Modules/TesterGUIInterface/ITesterGUIFoldout.h"
#include "Platform/Engine/UIElements/Widgets.h"

namespace Velmarin::TesterGUI::FpsCounter {

class FpsCounterFoldout : public virtual ITesterGUIFoldout {
 public:
  std::string Name() const override { return "FPS Counter"; }
  void FillContent(IElementFactory& factory) override;
  // Sets the engine's target frame rate and puts it on the slider without notifying.
  void SetFrameRate(float t);

 private:
  std::shared_ptr<::Engine::UIElements::Slider> frameRateSlider_;
};

}  // namespace Velmarin::TesterGUI::FpsCounter
