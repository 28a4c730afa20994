/*
 * Holds the log console's settings and lists them by name for the field visitor. The scalars get
 * their defaults from their initialisers, the two filter lists from the constructor.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Core/Modules/TesterGUI/Configuration/ColorFilterConfiguration.h"
#include "Platform/Runtime/FieldList.h"

namespace Velmarin::TesterGUI::Configuration {

// The log console's settings.
class ConsoleConfiguration {
 public:
  ConsoleConfiguration();

  bool showConsole = true;
  std::int32_t bufferLength = 3000;
  std::int32_t bufferRemoveChunk = 100;
  std::int32_t maxMessageLen = 300;
  std::vector<ColorFilterConfiguration> colorFilters;
  std::vector<std::string> predefinedFilters;

  static void VisitFields(System::FieldList<ConsoleConfiguration>& f) {
    f.Public("showConsole", &ConsoleConfiguration::showConsole);
    f.Public("bufferLength", &ConsoleConfiguration::bufferLength);
    // The field also carries the earlier name "bufferOverhand"; the strings are independent of the
    // C++ member name, so renaming the member does not require changing them.
    f.Public("bufferRemoveChunk", &ConsoleConfiguration::bufferRemoveChunk).FormerlyNamed("bufferOverhand");
    f.Public("maxMessageLen", &ConsoleConfiguration::maxMessageLen);
    f.Public("colorFilters", &ConsoleConfiguration::colorFilters);
    f.Public("predefinedFilters", &ConsoleConfiguration::predefinedFilters);
  }
};

}  // namespace Velmarin::TesterGUI::Configuration
