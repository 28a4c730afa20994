/*
 * Each function hands its text straight to the facade's function of the same name and keeps no
 * state of its own.
 */
#include "Core/Modules/Logger/LogEvents.h"

#include "Core/Modules/Logger/Log.h"

namespace Velmarin::FilteredLogger {

void LogEvents::Info(const std::string& message) { ::Velmarin::Log::Info(message); }
void LogEvents::Warning(const std::string& message) { ::Velmarin::Log::Warning(message); }
void LogEvents::Error(const std::string& message) { ::Velmarin::Log::Error(message); }

}  // namespace Velmarin::FilteredLogger
