/*
 * Defines the diagnostics node's defaulted constructor and destructor out of line.
 */
#include "Core/Modules/ServicesFacade/Config/DiagnosticsConfig.h"

namespace Velmarin::Config {

DiagnosticsConfig::DiagnosticsConfig() = default;
DiagnosticsConfig::~DiagnosticsConfig() = default;

}  // namespace Velmarin::Config
