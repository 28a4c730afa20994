#pragma once
// The console's bounded lists and its captured line.
//
//   MessageList live(3000, 100);   // grows to 3100, then drops the 100 oldest at once
//   live.Add({"text", "", Engine::LogType::Log, 1});
//   MessageList file(lines);       // one Log line per text line, numbered from 1
//
// A capacity of 0 or less means unbounded. A positive capacity with a removal chunk below 1
// trims one item at a time, so the list never outgrows its bound.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Engine/Debug.h"

namespace Velmarin::TesterGUI::Output {

struct ConsoleMessage {
  std::string message;
  std::string stackTrace;
  ::Engine::LogType type = ::Engine::LogType::Log;
  std::int32_t sequenceNumber = 0;
};

template <class T>
class LimitedList {
 public:
  LimitedList() = default;
  LimitedList(std::int32_t capacityLimit, std::int32_t overlap) : capacity(capacityLimit), removeOverlap(overlap) {}

  void Add(T item) {
    list.push_back(std::move(item));
    if (capacity < 1) return;
    const std::int64_t chunk = std::max<std::int32_t>(removeOverlap, 1);
    const std::int64_t bound = static_cast<std::int64_t>(capacity) + std::max<std::int32_t>(removeOverlap, 0);
    if (static_cast<std::int64_t>(list.size()) > bound) {
      const auto drop = static_cast<std::size_t>(std::min<std::int64_t>(chunk, static_cast<std::int64_t>(list.size())));
      list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(drop));
    }
  }
  void Clear() { list.clear(); }
  std::int32_t Count() const { return static_cast<std::int32_t>(list.size()); }

  std::int32_t capacity = 0;
  std::int32_t removeOverlap = 0;
  std::vector<T> list;
};

class MessageList : public LimitedList<ConsoleMessage> {
 public:
  MessageList() = default;
  MessageList(std::int32_t capacityLimit, std::int32_t overlap) : LimitedList(capacityLimit, overlap) {}
  // The lines of a file: kind Log, numbered from 1, unbounded.
  explicit MessageList(const std::vector<std::string>& lines) {
    list.reserve(lines.size());
    std::int32_t number = 0;
    for (const auto& line : lines) list.push_back({line, {}, ::Engine::LogType::Log, ++number});
  }
};

}  // namespace Velmarin::TesterGUI::Output
