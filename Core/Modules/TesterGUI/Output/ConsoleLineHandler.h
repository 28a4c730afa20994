#pragma once
// How the console shows its lines: the display switches shared by the console, its page and
// the filter sections; the text filter; and the binder that fills one list label per line
// (cut or zoomed text, optional line number, colour by rule or by log kind).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Core/Modules/TesterGUI/Configuration/ConsoleConfiguration.h"
#include "Core/Modules/TesterGUI/Output/LimitedList.h"
#include "Platform/Engine/Rendering/Color.h"
#include "Platform/Engine/UIElements/VisualElement.h"

namespace Velmarin::TesterGUI::Output {

class ConsoleLineHandlerConfiguration {
 public:
  Configuration::ConsoleConfiguration* settings = nullptr;
  bool enableColorFiltering = false;
  bool lineNumbers = false;
  bool caseInsensitive = false;
  bool invertFilter = false;
  std::int32_t maxMessageLen = 300;
  bool useMessageZoom = false;
  std::int32_t zoomStart = 20;
  std::int32_t zoomLength = 200;
};

class ConsoleMessageFilter {
 public:
  void SetFilters(const std::vector<std::string>& newFilters, bool invertFilter) {
    filterStrings = newFilters;
    invert = invertFilter;
  }
  bool ShouldDisplayMessage(const ConsoleMessage& message) const;

  std::vector<std::string> filterStrings;
  bool ignoreCase = false;
  bool invert = false;
};

class ConsoleLineHandler {
 public:
  explicit ConsoleLineHandler(std::shared_ptr<ConsoleLineHandlerConfiguration> config) : settings(std::move(config)) {}

  std::shared_ptr<::Engine::UIElements::VisualElement> MakeItem() const;
  void BindItem(::Engine::UIElements::VisualElement& item, std::int32_t index) const;
  void SetBuffer(MessageList* newBuffer) { buffer = newBuffer; }

  // The text and colour a line shows.
  std::string LineText(const ConsoleMessage& message) const;
  ::Engine::Color LineColor(const ConsoleMessage& message) const;

  std::shared_ptr<ConsoleLineHandlerConfiguration> settings;
  MessageList* buffer = nullptr;
};

// Lower-cases ASCII letters (the filters compare ordinal text).
std::string ToLowerText(std::string text);

}  // namespace Velmarin::TesterGUI::Output
