#pragma once
// The standard output: each error, warning or information message as one line of text.

#include "Core/Modules/Logger/ILoggerOutput.h"

namespace Velmarin::FilteredLogger::Output {

class ConsoleOutput : public ILoggerOutput {
 public:
  ConsoleOutput() = default;

  // Severities Error, Warning and Info write the message's text as one line; any other
  // value writes nothing. The context is not used.
  void Log(const System::Boxed& message, std::uint32_t priority, Severity severity,
           const ::Engine::ObjectRef& context) override;
  void Log(const System::Boxed& message, std::uint32_t priority, Severity severity) override;
};

}  // namespace Velmarin::FilteredLogger::Output
