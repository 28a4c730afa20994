/*
 * Fills the default colour filters and predefined filter texts each time a configuration is
 * constructed, using the running product's name as one entry of both lists.
 */
#include "Core/Modules/TesterGUI/Configuration/ConsoleConfiguration.h"

#include "Platform/Engine/Application.h"

namespace Velmarin::TesterGUI::Configuration {

ConsoleConfiguration::ConsoleConfiguration() {
  const std::string engineName = ::Engine::Application::ProductName();
  colorFilters = {
      ColorFilterConfiguration("QvsdkSelector", ::Engine::Color(0.2f, 0.7f, 0.2f, 1.0f), false),
      ColorFilterConfiguration("Advertisements", ::Engine::Color(0.6f, 0.4f, 0.8f, 1.0f), false),
      ColorFilterConfiguration(engineName, ::Engine::Color(0.8f, 0.2f, 0.7f, 1.0f), false),
      ColorFilterConfiguration("CrossPromotion", ::Engine::Color(0.6f, 0.4f, 0.4f, 1.0f), false),
      ColorFilterConfiguration("the", ::Engine::Color(0.6f, 0.7f, 0.4f, 1.0f), false),
  };
  // Not a copy of the colour list: the product name comes fourth here, and "error" takes the place
  // of "the".
  predefinedFilters = {"QvsdkSelector", "Advertisements", "CrossPromotion", engineName, "error"};
}

}  // namespace Velmarin::TesterGUI::Configuration
