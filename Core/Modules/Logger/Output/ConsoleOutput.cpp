/*
 * Writes messages to standard output; the overload with a context drops it and forwards to the
 * other.
 */
#include "Core/Modules/Logger/Output/ConsoleOutput.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace Velmarin::FilteredLogger::Output {

void ConsoleOutput::Log(const System::Boxed& message, std::uint32_t priority, Severity severity,
                        const ::Engine::ObjectRef&) {
  Log(message, priority, severity);
}

void ConsoleOutput::Log(const System::Boxed& message, std::uint32_t, Severity severity) {
  // Compares whole values, not bits: a combined mask such as Info | Warning (3) writes nothing.
  if (severity != Severity::Error && severity != Severity::Warning && severity != Severity::Info) return;
  // Declared outside the branch because text may view it until the write ends.
  std::string owned;
  std::string_view text;
  if (message.GetKind() == System::Boxed::Kind::String) {
    text = message.AsStringView();
  } else {
    owned = message.ToString();
    text = owned;
  }
  // One line per message, also when several threads write at once.
  flockfile(stdout);
  // Written by length, so the view needs no terminating null.
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  funlockfile(stdout);
}

}  // namespace Velmarin::FilteredLogger::Output
