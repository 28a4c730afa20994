/*
 * Turns three on/off flags into one severity mask, with the array form forwarding to the flag
 * form.
 */
#include "Core/Modules/Logger/Config/CategoryConfig.h"

namespace Velmarin::FilteredLogger::Config {

Severity CategoryConfig::EvaluateSeverityFilter(bool logInfo, bool logWarning, bool logError) {
  // Three false flags leave None; true, false, true gives Info and Error.
  Severity mask = Severity::None;
  if (logInfo) mask |= Severity::Info;
  if (logWarning) mask |= Severity::Warning;
  if (logError) mask |= Severity::Error;
  return mask;
}

Severity CategoryConfig::EvaluateSeverityFilter(std::span<const bool, 3> severityStates) {
  return EvaluateSeverityFilter(severityStates[0], severityStates[1], severityStates[2]);
}

}  // namespace Velmarin::FilteredLogger::Config
