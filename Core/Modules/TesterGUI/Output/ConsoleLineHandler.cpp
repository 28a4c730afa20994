/*
 * Decides which log messages the console shows and how a line looks. ConsoleMessageFilter tests a
 * message against the filter strings; ConsoleLineHandler makes the list's labels and BindItem
 * fills one from the buffer through LineText and LineColor. Lengths and zoom positions count
 * 16-bit units, which UnitOffsets maps to byte offsets so that a cut falls between UTF-8
 * sequences.
 */
#include "Core/Modules/TesterGUI/Output/ConsoleLineHandler.h"

#include <algorithm>
#include <cctype>

#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/TesterGUIInterface/Styles/UIStyles.h"

namespace Velmarin::TesterGUI::Output {

namespace {

// Byte length of the UTF-8 sequence that starts with this byte.
std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  // A stray continuation byte counts as one, so the scan moves on through malformed text.
  return 1;
}

// Byte offsets of each 16-bit unit boundary: offsets[i] is where unit i starts (a four-byte
// sequence is two units; its second unit maps to the sequence's end).
std::vector<std::size_t> UnitOffsets(const std::string& text) {
  std::vector<std::size_t> offsets;
  offsets.reserve(text.size() + 1);
  std::size_t i = 0;
  while (i < text.size()) {
    // A sequence cut off by the end of the text is shortened to the bytes left. "a" followed by a
    // four-byte character gives {0, 1, 5, 5}: three units and the end.
    const auto length = std::min(SequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
    offsets.push_back(i);
    if (length == 4) offsets.push_back(i + length);
    i += length;
  }
  offsets.push_back(text.size());
  return offsets;
}

}  // namespace

std::string ToLowerText(std::string text) {
  // The cast matters: tolower is undefined for the negative values a plain char can hold.
  for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// One matching filter is enough. The message is lowered here but the filters are not, so with
// `ignoreCase` they must arrive in lower case. With no filter text at all the result is `invert`:
// nothing shown normally, everything when inverted.
bool ConsoleMessageFilter::ShouldDisplayMessage(const ConsoleMessage& message) const {
  const std::string text = ignoreCase ? ToLowerText(message.message) : message.message;
  for (const auto& filter : filterStrings) {
    if (filter.empty()) continue;
    if (text.find(filter) != std::string::npos) return !invert;
  }
  return invert;
}

std::shared_ptr<::Engine::UIElements::VisualElement> ConsoleLineHandler::MakeItem() const {
  return std::make_shared<::Engine::UIElements::Label>();
}

void ConsoleLineHandler::BindItem(::Engine::UIElements::VisualElement& item, std::int32_t index) const {
  const std::int32_t count = buffer ? buffer->Count() : 0;
  // A missing buffer counts as empty; a bad index is logged and leaves the item as it was.
  if (index < 0 || index >= count) {
    Log::ErrorFormat("requested index {0} is larger than {1}", index, count);
    return;
  }
  auto* label = dynamic_cast<::Engine::UIElements::TextElement*>(&item);
  if (!label) return;
  const auto& message = buffer->list[static_cast<std::size_t>(index)];
  label->text = LineText(message);
  label->style.color = LineColor(message);
}

std::string ConsoleLineHandler::LineText(const ConsoleMessage& message) const {
  const auto& config = *settings;
  std::string text;
  const auto offsets = UnitOffsets(message.message);
  // The last offset is the end of the text, so an empty message has length 0.
  const auto length = static_cast<std::int32_t>(offsets.size() - 1);
  if (config.useMessageZoom) {
    const auto start = std::clamp(config.zoomStart, 0, length);
    // With 100 units, start 90 and length 30, the window shrinks to 10. A message shorter than the
    // start leaves just the brackets.
    const auto window = std::clamp(std::min(length - start, config.zoomLength), 0, length - start);
    const auto from = offsets[static_cast<std::size_t>(start)];
    const auto to = offsets[static_cast<std::size_t>(start + window)];
    text = "\xE3\x80\x96  " + message.message.substr(from, to - from) + " \xE3\x80\x97";
  } else if (config.maxMessageLen >= 0 && length > config.maxMessageLen) {
    text = message.message.substr(0, offsets[static_cast<std::size_t>(config.maxMessageLen)]) + " (log trimmed)";
  } else {
    text = message.message;
  }
  if (config.lineNumbers) text = std::to_string(message.sequenceNumber) + " " + text;
  return text;
}

::Engine::Color ConsoleLineHandler::LineColor(const ConsoleMessage& message) const {
  using Styles::UIStyles;
  const auto& config = *settings;
  if (config.enableColorFiltering) {
    const std::string text = config.caseInsensitive ? ToLowerText(message.message) : message.message;
    if (config.settings) {
      // The first enabled rule that matches wins, so the order of the rules matters.
      for (const auto& rule : config.settings->colorFilters) {
        if (!rule.enabled) continue;
        const std::string filter = config.caseInsensitive ? ToLowerText(rule.filterString) : rule.filterString;
        if (text.find(filter) != std::string::npos) return rule.color;
      }
    }
    // While colouring by rule, lines without a match are dimmed whatever their log type.
    return UIStyles::dimColor;
  }
  switch (message.type) {
    case ::Engine::LogType::Error:
      return UIStyles::errorColor;
    case ::Engine::LogType::Warning:
      return UIStyles::warningColor;
    default:
      return UIStyles::normalColor;
  }
}

}  // namespace Velmarin::TesterGUI::Output
