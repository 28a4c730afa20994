#pragma once

#include <string>

#include "Platform/Engine/Rendering/Color.h"
#include "Platform/Runtime/FieldList.h"

namespace Velmarin::TesterGUI::Configuration {

// A colour preset of the console: lines containing `filterString` take `color`. `enabled`
// is the preset's switch at run time; it is neither read from nor written to the
// configuration.
class ColorFilterConfiguration {
 public:
  ColorFilterConfiguration() = default;
  ColorFilterConfiguration(std::string filter, ::Engine::Color filterColor, bool isEnabled)
      : filterString(std::move(filter)), color(filterColor), enabled(isEnabled) {}

  std::string filterString = "QvsdkSelector";
  ::Engine::Color color{0.0f, 1.0f, 0.0f, 1.0f};
  bool enabled = true;

  static void VisitFields(System::FieldList<ColorFilterConfiguration>& f) {
    f.Public("filterString", &ColorFilterConfiguration::filterString).FormerlyNamed("filtrString");
    f.Public("color", &ColorFilterConfiguration::color);
    f.Public("enabled", &ColorFilterConfiguration::enabled).NotSerialized();
  }
};

}  // namespace Velmarin::TesterGUI::Configuration
