#pragma once
// Captures what is written to the engine console while a test runs.

#include <string>
#include <vector>

#include "Platform/Engine/Debug.h"

namespace Velmarin::Testing {

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Lines written since construction (or the last Clear), in order.
  std::vector<::Engine::ConsoleLine> Lines() const;
  std::vector<std::string> Messages() const;
  std::vector<std::string> Messages(::Engine::LogType type) const;
  // Whether some line of that type equals the text exactly.
  bool Contains(::Engine::LogType type, const std::string& text) const;
  std::size_t Count() const { return Lines().size(); }
  void Clear();

 private:
  std::size_t start_ = 0;
};

}  // namespace Velmarin::Testing
