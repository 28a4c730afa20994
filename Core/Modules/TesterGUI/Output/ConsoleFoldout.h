#pragma once
// The tool page "Console": the control panel of the log console. It shows or hides the
// console, clears it ("Clear", "Clear 2/3rd of messages"), switches auto-scroll, line
// numbers, case-insensitive and inverted filtering, hosts the two filter sections ("Custom
// colors" and "Text match") and sets the substring zoom. Filled anew on every show of the
// tool; the layout binding hands the page to the console, whose "More" button opens and
// closes the page's section.
//
// Stored per device: "Line numbers" (applied) and "lineNumbers" (shown), "filterCase",
// "zoomFrom" and "zoomTo" (whole numbers); the sections store their own options.
//
// The switches "Auto scroll", "Exclude (invert)" and the zoom's "Enabled" show the console's
// current setting at each show, so what a switch shows is what the console does.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Core/Modules/TesterGUI/Configuration/FilterSubFoldout.h"
#include "Core/Modules/TesterGUI/Output/ConsoleLineHandler.h"
#include "Core/Modules/TesterGUI/Output/FilterSections.h"
#include "Core/Modules/TesterGUIInterface/ITesterGUIFoldout.h"
#include "Platform/Engine/UIElements/Widgets.h"

namespace Velmarin::TesterGUI::Output {

class OutputPanel;

class ConsoleFoldout : public virtual ITesterGUIFoldout {
 public:
  static constexpr const char* LineNumbersKey = "Line numbers";
  static constexpr const char* LineNumbersShownKey = "lineNumbers";
  static constexpr const char* FilterCaseKey = "filterCase";
  static constexpr const char* ZoomFromKey = "zoomFrom";
  static constexpr const char* ZoomToKey = "zoomTo";

  std::string Name() const override { return "Console"; }
  void FillContent(IElementFactory& factory) override;

  // What one filling built; the widgets reach it only while it is the page's current one.
  struct Fill {
    std::weak_ptr<OutputPanel> console;
    std::shared_ptr<ConsoleLineHandlerConfiguration> lineConfig;
    std::shared_ptr<ColorSubFilter> colorFilter;
    // The text-filter sections ("Text match").
    std::vector<std::shared_ptr<Configuration::FilterSubFoldout>> filterTypes;
    IElementFactory::SliderPtr zoomStartSlider;
    IElementFactory::SliderPtr zoomLengthSlider;

    // Applies the chosen text filters of the enabled sections to the console.
    void FilterUpdate();
    // Colours by rule while the colour section is enabled and has a choice.
    void ColorUpdate();
  };

  // The page's section of the latest filling (null before it).
  std::shared_ptr<::Engine::UIElements::Foldout> foldout;
  const std::shared_ptr<Fill>& CurrentFill() const { return fill_; }

 private:
  std::shared_ptr<Fill> fill_;
};

// A slider's value as a whole number (towards zero); 0 for a value that is not a number.
std::int32_t WholeNumber(float value);

}  // namespace Velmarin::TesterGUI::Output
