/*
 * Builds the console's control page and links its widgets to the log console. FillContent creates
 * a new Fill that shares the console's line configuration, then adds the widgets; their handlers
 * write to that configuration and ask the console to refresh. Text filters go through
 * Fill::FilterUpdate and colour rules through Fill::ColorUpdate. Handlers hold the Fill weakly
 * through OnFill, so widgets of an earlier filling lose their effect once `fill_` is replaced.
 */
#include "Core/Modules/TesterGUI/Output/ConsoleFoldout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Core/Modules/TesterGUI/Configuration/PrefsParam.h"
#include "Core/Modules/TesterGUI/OutputPanel/OutputPanel.h"
#include "Core/Modules/TesterGUI/TesterGUIService.h"

namespace Velmarin::TesterGUI::Output {

namespace UI = ::Engine::UIElements;
using Configuration::BoolParam;
using Configuration::FloatParam;

namespace {

// A handler that runs f(fill, console, arguments...) while the filling and its console exist.
template <class F>
auto OnFill(const std::weak_ptr<ConsoleFoldout::Fill>& weak, F f) {
  // Weak capture also avoids a cycle: the Fill owns the sliders and filter sections, whose
  // handlers would otherwise own the Fill. The locked pointers keep both objects alive while f
  // runs.
  return [weak, f](auto&&... args) {
    const auto fill = weak.lock();
    const auto console = fill ? fill->console.lock() : nullptr;
    if (console) f(*fill, *console, std::forward<decltype(args)>(args)...);
  };
}

}  // namespace

// Converting a float outside the int32 range, or NaN, is undefined in C++, so both cases are
// handled before the cast. NaN needs its own test because clamp would let it through. 12.9 gives
// 12, -12.9 gives -12 and 3e9 gives 2147483520.
std::int32_t WholeNumber(float value) {
  if (std::isnan(value)) return 0;
  constexpr float low = static_cast<float>(std::numeric_limits<std::int32_t>::min());
  // The int32 maximum itself has no exact float; it would round up to 2^31, which no longer fits.
  constexpr float high = 2147483520.0f;  // the largest float below 2^31
  return static_cast<std::int32_t>(std::trunc(std::clamp(value, low, high)));
}

// Gathers the choices of all enabled sections into one list. An empty list hides the frame and is
// still handed on with the invert flag, and the refresh comes last so the lines are drawn with the
// new filters.
void ConsoleFoldout::Fill::FilterUpdate() {
  const auto panel = console.lock();
  if (!panel) return;
  std::vector<std::string> filters;
  for (const auto& section : filterTypes) {
    if (!section->enabled) continue;
    const auto chosen = section->CurrentFilter();
    filters.insert(filters.end(), chosen.begin(), chosen.end());
  }
  panel->SetFrameVisible(!filters.empty());
  panel->SetFilters(filters, lineConfig->invertFilter);
  panel->RefreshItems();
}

void ConsoleFoldout::Fill::ColorUpdate() {
  const auto panel = console.lock();
  if (!panel) return;
  // Needs a choice as well as the enabled section: while the flag is set, LineColor dims lines
  // that match no rule, so without a choice the log colours would be lost for nothing.
  lineConfig->enableColorFiltering = colorFilter && colorFilter->enabled && !colorFilter->CurrentFilter().empty();
  panel->RefreshItems();
}

void ConsoleFoldout::FillContent(IElementFactory& factory) {
  foldout = std::dynamic_pointer_cast<UI::Foldout>(factory.Content());
  const auto service = Core::GetService<TesterGUIService>();
  const std::shared_ptr<OutputPanel> console = service ? service->Console() : nullptr;
  // Without a running service or its console the page gets no widgets.
  if (!console) return;
  // Replacing the former Fill is what disconnects the handlers of the earlier filling.
  fill_ = std::make_shared<Fill>();
  fill_->console = console;
  // The console's own configuration object, not a copy, so a change made here is seen by the line
  // handler that uses it.
  fill_->lineConfig = console->lineConfig;
  const std::weak_ptr<Fill> weak = fill_;
  ConsoleLineHandlerConfiguration& config = *fill_->lineConfig;

  factory.AddToggle("Show console", OnFill(weak, [](Fill&, OutputPanel& panel, bool value) { panel.SetIsVisible(value); }),
                    console->IsVisible());
  factory.AddButton("Clear", OnFill(weak, [](Fill&, OutputPanel& panel) {
                      panel.Clear();
                      panel.DisplayStatusViaService("Cleared console");
                    }));
  factory.AddButton("Clear 2/3rd of messages", OnFill(weak, [](Fill&, OutputPanel& panel) {
                      panel.DisplayStatusViaService(panel.ClearMost() ? "Cleared 2/3rd of messages" : "Not enough messages");
                    }));
  factory.AddToggle("Auto scroll", OnFill(weak, [](Fill&, OutputPanel& panel, bool value) { panel.autoScroll = value; }),
                    console->autoScroll);

  // Line numbers: applied from "Line numbers", shown from "lineNumbers"; both are written on
  // every switch, and the shown value follows the applied one should they ever differ.
  const bool lineNumbers = BoolParam(LineNumbersKey, config.lineNumbers).Value();
  const auto lineNumbersToggle = factory.GetToggle(
      "Line numbers", LineNumbersShownKey, OnFill(weak, [](Fill& f, OutputPanel&, bool value) {
        f.lineConfig->lineNumbers = value;
        // Saves the applied value under its own key; the toggle was built with the shown key.
        BoolParam(LineNumbersKey).SaveValue(value);
        f.FilterUpdate();
      }),
      lineNumbers);
  // Without notification, as the handler would save the preference and run FilterUpdate before the
  // filter sections exist.
  lineNumbersToggle->SetValueWithoutNotify(lineNumbers);
  config.lineNumbers = lineNumbers;
  factory.Add(lineNumbersToggle);

  const auto caseToggle = factory.GetToggle("Case insensitive", FilterCaseKey, OnFill(weak, [](Fill& f, OutputPanel&, bool value) {
                                              f.lineConfig->caseInsensitive = value;
                                              f.FilterUpdate();
                                            }),
                                            false);
  // Taken from the toggle because its handler runs on a change, while the value it starts with
  // must reach the configuration too.
  config.caseInsensitive = caseToggle->value();
  factory.Add(caseToggle);

  factory.AddToggle("Exclude (invert)", OnFill(weak, [](Fill& f, OutputPanel&, bool value) {
                      f.lineConfig->invertFilter = value;
                      f.FilterUpdate();
                    }),
                    config.invertFilter);

  fill_->colorFilter = std::make_shared<ColorSubFilter>(factory, fill_->lineConfig);
  fill_->colorFilter->onChanged.Add(OnFill(weak, [](Fill& f, OutputPanel&) { f.ColorUpdate(); }));
  // Run once by hand, so the colour flag matches the section's starting state before the user
  // changes anything.
  fill_->ColorUpdate();
  factory.Add(fill_->colorFilter->GetVisualElement());

  auto textMatch = std::make_shared<StringFilter>(factory, fill_->lineConfig, "Text match");
  textMatch->onChanged.Add(OnFill(weak, [](Fill& f, OutputPanel&) { f.FilterUpdate(); }));
  // FilterUpdate reads the sections in this list. The colour section is left out, since it colours
  // lines and does not hide them.
  fill_->filterTypes.push_back(textMatch);
  factory.Add(textMatch->GetVisualElement());

  const auto zoom = factory.GetSubFoldout("Substring zoom");
  zoom->Add(factory.GetToggle("Enabled", OnFill(weak, [](Fill& f, OutputPanel& panel, bool value) {
                                f.lineConfig->useMessageZoom = value;
                                panel.RefreshItems();
                              }),
                              config.useMessageZoom));
  const float storedFrom = FloatParam(ZoomFromKey, static_cast<float>(config.zoomStart)).Value();
  // Despite its key, "zoomTo" holds the window's length and not an end position.
  const float storedTo = FloatParam(ZoomToKey, static_cast<float>(config.zoomLength)).Value();
  const auto start = factory.GetSlider("\xE3\x80\x96    Start", 0.0f, 160.0f, storedFrom);
  const auto length = factory.GetSlider("       Len    \xE3\x80\x97", 20.0f, 300.0f, storedTo);
  fill_->zoomStartSlider = start;
  fill_->zoomLengthSlider = length;
  // The sliders hold the stored values within their ranges.
  config.zoomStart = WholeNumber(start->value());
  // A stored length of 500 becomes 300 here, the slider's upper limit.
  config.zoomLength = WholeNumber(length->value());
  start->RegisterValueChangedCallback(OnFill(weak, [](Fill& f, OutputPanel& panel, const UI::ChangeEvent<float>& change) {
    f.lineConfig->zoomStart = WholeNumber(change.newValue);
    // Saves the whole number and not the slider's fraction: 45.7 is stored as 45.
    FloatParam(ZoomFromKey).SaveValue(static_cast<float>(f.lineConfig->zoomStart));
    panel.RefreshItems();
  }));
  length->RegisterValueChangedCallback(OnFill(weak, [](Fill& f, OutputPanel& panel, const UI::ChangeEvent<float>& change) {
    // A new length must be at least the start plus 10. With a start of 100, dragging the length to
    // 60 sets it to 110. The highest start, 160, asks for 170, which is within the slider's range,
    // so the correction is accepted and does not repeat.
    const float least = f.zoomStartSlider->value() + 10.0f;
    if (change.newValue < least) {
      f.zoomLengthSlider->SetValue(least);
      // Nothing is saved for the rejected value; the change raised by SetValue comes back through
      // this handler and does the saving.
      return;
    }
    f.lineConfig->zoomLength = WholeNumber(change.newValue);
    FloatParam(ZoomToKey).SaveValue(static_cast<float>(f.lineConfig->zoomLength));
    panel.RefreshItems();
  }));
  zoom->Add(start);
  zoom->Add(length);
  factory.Add(zoom);

  // Run after all switches and sections are in place, so the first filtering uses the complete
  // settings.
  fill_->FilterUpdate();
  console->Refresh();
}

}  // namespace Velmarin::TesterGUI::Output
