/*
 * Sends messages to the engine console. Both Log overloads drop the priority and meet in Write,
 * which picks the console function by severity and uses a null pointer to mean that no context was
 * given.
 */
#include "Core/Modules/Logger/Output/EngineOutput.h"

#include <string>
#include <string_view>

#include "Platform/Engine/Debug.h"

namespace Velmarin::FilteredLogger::Output {

namespace {
using WriteFn = void (*)(std::string_view);
using WriteWithContextFn = void (*)(std::string_view, const ::Engine::ObjectRef&);
}  // namespace

void EngineOutput::Log(const System::Boxed& message, std::uint32_t, Severity severity,
                       const ::Engine::ObjectRef& context) {
  Write(message, severity, &context);
}

void EngineOutput::Log(const System::Boxed& message, std::uint32_t, Severity severity) {
  Write(message, severity, nullptr);
}

void EngineOutput::Write(const System::Boxed& message, Severity severity, const ::Engine::ObjectRef* context) {
  WriteFn write = nullptr;
  WriteWithContextFn writeWithContext = nullptr;
  switch (severity) {
    case Severity::Error:
      // The same name is assigned twice because each pointer's type selects a different overload,
      // one without and one with a context.
      write = &::Engine::Debug::LogError;
      writeWithContext = &::Engine::Debug::LogError;
      break;
    case Severity::Warning:
      write = &::Engine::Debug::LogWarning;
      writeWithContext = &::Engine::Debug::LogWarning;
      break;
    case Severity::Info:
      write = &::Engine::Debug::Log;
      writeWithContext = &::Engine::Debug::Log;
      break;
    default:
      // Leaves before any text is made, so None or a combined value such as 6 costs no conversion.
      return;
  }
  std::string owned;
  std::string_view text;
  if (message.GetKind() == System::Boxed::Kind::String) {
    // A string is viewed in place; other kinds are converted into owned, which must live until the
    // console call.
    text = message.AsStringView();
  } else {
    owned = message.ToString();
    text = owned;
  }
  // A context object that is no longer alive loses only the link to it; the text is still written.
  if (context && ::Engine::IsAlive(*context)) {
    writeWithContext(text, *context);
  } else {
    write(text);
  }
}

}  // namespace Velmarin::FilteredLogger::Output
