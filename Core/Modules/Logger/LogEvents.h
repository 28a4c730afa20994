#pragma once
// Entry points that forward a text to the logging facade with priority 0 and no context
// (for callers that hold a plain function, such as event bindings).

#include <string>

namespace Velmarin::FilteredLogger {

class LogEvents {
 public:
  LogEvents() = delete;

  static void Info(const std::string& message);
  static void Warning(const std::string& message);
  static void Error(const std::string& message);
};

}  // namespace Velmarin::FilteredLogger
