/*
 * Compile-time constants only: both structs are scopes for static members and hold no state. The
 * compiler cannot check the text against the layout or its styles, so a changed string has to be
 * changed there as well.
 */
#pragma once
// The style-class names that the Tester GUI's kit and layout share, and the console's colours.

#include <string_view>

#include "Platform/Engine/Rendering/Color.h"

namespace Velmarin::TesterGUI::Styles {

// The text often differs from the constant's name, so go by the value. For example, sliderClass is
// "sliderValue" and belongs to the slider itself, while sliderValueClass is "sliderValueLabel".
struct UIStyles {
  static constexpr std::string_view confirmButton = "confirm-button";
  static constexpr std::string_view cancelButton = "cancel-button";
  static constexpr std::string_view onClass = "on";
  static constexpr std::string_view offClass = "off";
  static constexpr std::string_view outputPanel = "output-panel";
  static constexpr std::string_view valueDescriptionClass = "valueDescription";
  static constexpr std::string_view valueTextClass = "valueText";
  static constexpr std::string_view valueCopyClass = "valueCopy";
  static constexpr std::string_view toggleClass = "toggleNested";
  static constexpr std::string_view dropdownFieldClass = "dropdownField";
  static constexpr std::string_view sliderClass = "sliderValue";
  static constexpr std::string_view sliderLabelClass = "sliderLabel";
  static constexpr std::string_view sliderValueClass = "sliderValueLabel";
  static constexpr std::string_view valueBoxClass = "valueBox";
  static constexpr std::string_view dimText = "dimText";
  static constexpr std::string_view consoleLine = "consoleLine";
  static constexpr std::string_view label = "value-label";
  static constexpr std::string_view toolbarFoldout = "foldout-toolbar";
  static constexpr std::string_view subFoldout = "sub-foldout";
  static constexpr std::string_view outputFoldout = "output_foldout";
  static constexpr std::string_view statusText = "warning";

  // Channels run from 0 to 1, so byte values are divided by 255: 231 gives about 0.906 and 191
  // about 0.749. The float literals matter, because the integer division 231 / 255 would give 0.
  static constexpr ::Engine::Color warningColor{231.0f / 255.0f, 191.0f / 255.0f, 0.0f, 1.0f};
  static constexpr ::Engine::Color errorColor{1.0f, 93.0f / 255.0f, 93.0f / 255.0f, 1.0f};
  static constexpr ::Engine::Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  // Alpha is lowered along with the colour, so ordinary blending over black shows about 0.7 * 0.7
  // = 0.49.
  static constexpr ::Engine::Color dimColor{0.7f, 0.7f, 0.7f, 0.7f};
};

// The names of the layout's elements that the tool looks up.
struct UIObjectNames {
  // Capitals vary between these values: this one and "appHeader" start in lower case.
  static constexpr std::string_view StatusBar = "statusBar";
  static constexpr std::string_view ConsolePosSliderName = "ConsolePosSlider";
  static constexpr std::string_view ScreenScaleSliderName = "ScreenScaleSlider";
  static constexpr std::string_view ToolbarPanelName = "ToolbarPanel";
  static constexpr std::string_view CloseButtonName = "CloseButton";
  static constexpr std::string_view OutputPanelName = "OutputPanel";
  static constexpr std::string_view AppHeaderLabel = "appHeader";
};

}  // namespace Velmarin::TesterGUI::Styles
