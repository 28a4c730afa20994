/*
 * Default behaviour of configuration nodes, chiefly announcing outside changes.
 */
#include "Core/Modules/EngineToolkit/Config/ConfigNode.h"

namespace Velmarin::Config {

ConfigNode::ConfigNode() = default;
ConfigNode::~ConfigNode() = default;

void ConfigNode::OnDeserialization(System::Object*) {}

void ConfigNode::UpdatedExternally() {
  OnContentExternallyUpdated();
  // The node's own hook has already run, so handlers see whatever it updated.
  if (UpdatedExternallyEvent.HasHandlers()) UpdatedExternallyEvent.Invoke();
}

System::EventToken ConfigNode::AddContainerUpdated(System::Event<>::Handler) { return 0; }
void ConfigNode::RemoveContainerUpdated(System::EventToken) {}

}  // namespace Velmarin::Config
