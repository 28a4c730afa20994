#pragma once
// A destination of log messages (the engine console, standard output, ...).
//
// The logger calls an output only for messages that the output's configuration accepts.
// Outputs are shared between the records of one output type and may be called from any
// thread, at the same time.

#include <cstdint>

#include "Core/Modules/Logger/Severity.h"
#include "Platform/Engine/Object.h"
#include "Platform/Runtime/Boxed.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::FilteredLogger {

class ILoggerOutput : public virtual System::Object {
 public:
  ~ILoggerOutput() override = default;

  // Writes the message's text form. `context` is an engine object that the console can
  // highlight; it may be empty or no longer alive. The message may borrow the caller's
  // text: an output that keeps it beyond the call keeps a copy.
  virtual void Log(const System::Boxed& message, std::uint32_t priority, Severity severity,
                   const ::Engine::ObjectRef& context) = 0;
  virtual void Log(const System::Boxed& message, std::uint32_t priority, Severity severity) = 0;
};

}  // namespace Velmarin::FilteredLogger
