#pragma once
// The engine console output: errors, warnings and information lines go to the engine's
// console, with their context object when one is given and still alive.

#include "Core/Modules/Logger/ILoggerOutput.h"

namespace Velmarin::FilteredLogger::Output {

class EngineOutput : public ILoggerOutput {
 public:
  EngineOutput() = default;

  // Severity Error is written as an error, Warning as a warning, Info as an information
  // line; any other value writes nothing.
  void Log(const System::Boxed& message, std::uint32_t priority, Severity severity,
           const ::Engine::ObjectRef& context) override;
  void Log(const System::Boxed& message, std::uint32_t priority, Severity severity) override;

 private:
  static void Write(const System::Boxed& message, Severity severity, const ::Engine::ObjectRef* context);
};

}  // namespace Velmarin::FilteredLogger::Output
