/*
 * Reads the engine's shared console through an offset: construction and destruction empty the
 * console itself, while Clear only moves the offset past the lines present.
 */
#include "tests/Support/LogCapture.h"

namespace Velmarin::Testing {

LogCapture::LogCapture() {
  ::Engine::Debug::ClearLines();
  start_ = 0;
}

LogCapture::~LogCapture() { ::Engine::Debug::ClearLines(); }

std::vector<::Engine::ConsoleLine> LogCapture::Lines() const {
  auto all = ::Engine::Debug::Lines();
  // Clearing the console elsewhere can leave the offset beyond its end, where the iterator below
  // would be out of range.
  if (start_ >= all.size()) return {};
  return {all.begin() + static_cast<std::ptrdiff_t>(start_), all.end()};
}

std::vector<std::string> LogCapture::Messages() const {
  std::vector<std::string> out;
  for (auto& l : Lines()) out.push_back(l.message);
  return out;
}

std::vector<std::string> LogCapture::Messages(::Engine::LogType type) const {
  std::vector<std::string> out;
  for (auto& l : Lines())
    if (l.type == type) out.push_back(l.message);
  return out;
}

bool LogCapture::Contains(::Engine::LogType type, const std::string& text) const {
  for (auto& l : Lines())
    if (l.type == type && l.message == text) return true;
  return false;
}

// Earlier lines stay in the console; only this capture skips them.
void LogCapture::Clear() { start_ = ::Engine::Debug::Lines().size(); }

}  // namespace Velmarin::Testing
