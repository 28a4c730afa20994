/*
 * Defines the node's defaulted constructor and destructor out of line; its data and field
 * registration are in the header.
 */
#include "Core/Modules/ServicesFacadeCore/Initialization/PluginsRemoteHandlerConfig.h"

namespace Velmarin::Initialization {

PluginsRemoteHandlerConfig::PluginsRemoteHandlerConfig() = default;
PluginsRemoteHandlerConfig::~PluginsRemoteHandlerConfig() = default;

}  // namespace Velmarin::Initialization
