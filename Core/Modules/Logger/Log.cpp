#include "Core/Modules/Logger/Log.h"

#include "Platform/Engine/Debug.h"

namespace Velmarin {

bool Log::AnyOutputAccepts(Severity severity) { return (severity & (Severity::Warning | Severity::Error)) != Severity::None; }
bool Log::CanDisplayLog(Severity severity) { return AnyOutputAccepts(severity); }
bool Log::CanDisplayLog(std::uint32_t, Severity severity) { return AnyOutputAccepts(severity); }
bool Log::IsCreated() { return true; }

void Log::WriteText(Severity severity, std::uint32_t, const Engine::ObjectRef* context, const std::string& text,
                    const Where&) {
  switch (severity) {
    case Severity::Error:
      context ? Engine::Debug::LogError(text, *context) : Engine::Debug::LogError(text);
      break;
    case Severity::Warning:
      context ? Engine::Debug::LogWarning(text, *context) : Engine::Debug::LogWarning(text);
      break;
    case Severity::Info:
      context ? Engine::Debug::Log(text, *context) : Engine::Debug::Log(text);
      break;
    default:
      break;
  }
}

}  // namespace Velmarin
