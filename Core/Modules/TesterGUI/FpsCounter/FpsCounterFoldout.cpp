/*
 * Builds the tool page that steers the frame-time graph and the engine's target frame rate.
 * Callbacks that need the counter look it up again when they run and do nothing if there is none,
 * so no widget holds on to a service. Opacity and edge values pass through the service to its
 * graph displayer, while the frame-rate slider acts on the engine directly.
 */
#include "Core/Modules/TesterGUI/FpsCounter/FpsCounterFoldout.h"

#include <array>

#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Core/Modules/TesterGUI/FpsCounter/FpsCounterService.h"
#include "Core/Modules/TesterGUI/TesterGUIService.h"
#include "Platform/Engine/Application.h"
#include "Platform/Runtime/Format.h"

namespace Velmarin::TesterGUI::FpsCounter {

namespace {

// Null when no counter is registered or it is another implementation. The page needs the concrete
// class for its `Displayer`.
std::shared_ptr<FpsCounterService> Counter() {
  return std::dynamic_pointer_cast<FpsCounterService>(Core::GetService<IFpsCounter>());
}

}  // namespace

void FpsCounterFoldout::SetFrameRate(float t) {
  ::Engine::Application::SetTargetFrameRate(static_cast<std::int32_t>(t));
  // A notifying set would re-enter the slider's own handler, which calls this method. The slider
  // is null until `FillContent` has run.
  if (frameRateSlider_) frameRateSlider_->SetValueWithoutNotify(t);
}

void FpsCounterFoldout::FillContent(IElementFactory& factory) {
  const auto service = Counter();
  const auto show = factory.GetButton("Show Fps Counter", [] {});
  const auto hide = factory.GetButton("Hide Fps Counter", [] {});
  // The click handlers live inside the buttons, so shared pointers here would make the two buttons
  // keep each other alive.
  const std::weak_ptr<::Engine::UIElements::Button> showWeak = show;
  const std::weak_ptr<::Engine::UIElements::Button> hideWeak = hide;
  show->AddClicked([showWeak, hideWeak] {
    if (const auto counter = Counter()) counter->SetVisbile(true);
    if (const auto s = showWeak.lock()) s->SetEnabled(false);
    if (const auto h = hideWeak.lock()) h->SetEnabled(true);
  });
  hide->AddClicked([showWeak, hideWeak] {
    if (const auto counter = Counter()) counter->SetVisbile(false);
    if (const auto s = showWeak.lock()) s->SetEnabled(true);
    if (const auto h = hideWeak.lock()) h->SetEnabled(false);
  });
  factory.Add(show);
  factory.Add(hide);
  hide->SetEnabled(false);

  auto opacity = factory.GetSlider("Opacity", "fpsOpacity", 0.8f, [](float value) {
    if (const auto counter = Counter(); counter && counter->Displayer()) counter->Displayer()->SetOpacity(value);
  });
  // With 0.2 as the lower limit, dragging cannot make the graph fully transparent.
  opacity->SetLowValue(0.2f);
  opacity->SetHighValue(1.0f);
  factory.Add(opacity);

  const auto positioning = factory.GetSubFoldout("Positioning");
  struct Corner {
    const char* label;
    const char* key;
    float defaultValue;
    void (FpsGraphDisplayer::*set)(float);
  };
  const std::array<Corner, 4> corners = {{{"X Start", "fpsXStart", 0.025f, &FpsGraphDisplayer::SetXStart},
                                          {"X End", "fpsXEnd", 0.98f, &FpsGraphDisplayer::SetXEnd},
                                          {"Y Start", "fpsYStart", 0.01f, &FpsGraphDisplayer::SetYStart},
                                          {"Y End", "fpsYEnd", 0.12f, &FpsGraphDisplayer::SetYEnd}}};
  std::array<IElementFactory::SliderPtr, 4> sliders;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const auto set = corners[i].set;
    sliders[i] = factory.GetSlider(corners[i].label, corners[i].key, corners[i].defaultValue, [set](float value) {
      if (const auto counter = Counter(); counter && counter->Displayer()) (counter->Displayer()->*set)(value);
    });
    sliders[i]->SetLowValue(0.0f);
    sliders[i]->SetHighValue(1.0f);
    // Applies the slider's starting value straight away, so graph and page agree before the user
    // moves anything.
    if (service && service->Displayer()) (service->Displayer()->*set)(sliders[i]->value());
  }
  for (const auto& slider : sliders) positioning->Add(slider);
  // Values follow the order of `corners`: X start, X end, Y start, Y end. The notifying `SetValue`
  // is what carries them to the displayer; the top preset spans 0.025 to 0.98 across and 0.01 to
  // 0.12 down.
  auto preset = [sliders](std::array<float, 4> values) {
    for (std::size_t i = 0; i < sliders.size(); ++i) sliders[i]->SetValue(values[i]);
  };
  positioning->Add(factory.GetButton("Position on top", [preset] { preset({0.025f, 0.98f, 0.01f, 0.12f}); }));
  positioning->Add(factory.GetButton("Position on Bottom", [preset] { preset({0.02f, 0.98f, 0.86f, 0.95f}); }));
  factory.Add(positioning);

  frameRateSlider_ = factory.GetSlider("Target Frame Rate", 5.0f, 60.0f, 60.0f);
  frameRateSlider_->RegisterValueChangedCallback([this](const ::Engine::UIElements::ChangeEvent<float>& e) {
    // Cuts to a whole number and snaps the slider to it: 59.7 becomes 59. The handler captures
    // `this`, so the page must outlive the slider's events.
    SetFrameRate(static_cast<float>(static_cast<std::int32_t>(e.newValue)));
    if (const auto gui = std::dynamic_pointer_cast<TesterGUIService>(Core::GetService<ITesterGUIService>()); gui && gui->IsVisible()) {
      gui->DisplayStatus(System::Format("Set target frame rate = {0} ", ::Engine::Application::TargetFrameRate()));
    }
  });
  factory.Add(frameRateSlider_);

  factory.AddButton("Place marker", [] {
    if (const auto counter = Counter()) counter->PlaceFPSMarker("Tester GUI");
  });
}

}  // namespace Velmarin::TesterGUI::FpsCounter
