/*
 * Defines the node's defaulted constructor and destructor out of line; the values come from the
 * member initializers.
 */
#include "Core/Modules/ServicesFacadeCore/Config/ServicesFacadeConfigNode.h"

namespace Velmarin::Config {

ServicesFacadeConfigNode::ServicesFacadeConfigNode() = default;
ServicesFacadeConfigNode::~ServicesFacadeConfigNode() = default;

}  // namespace Velmarin::Config
