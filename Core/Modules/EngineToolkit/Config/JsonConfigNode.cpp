/*
 * Passes a remote change on to the node itself and to its listeners, and derives configuration
 * keys from type names.
 */
#include "Core/Modules/EngineToolkit/Config/JsonConfigNode.h"

#include "Core/Modules/Foundation/Utility/ReflectionUtility.h"

namespace Velmarin::Config {

JsonConfigNode::JsonConfigNode() = default;
JsonConfigNode::~JsonConfigNode() = default;

void JsonConfigNode::UpdatedExternally() {
  // The node's own hook runs first, so event handlers see the state it leaves behind.
  OnContentExternallyUpdated();
  if (UpdatedExternallyEvent.HasHandlers()) UpdatedExternallyEvent.Invoke();
}

std::string JsonConfigNode::GetTypeName(const System::Type& type) {
  return Utility::ReflectionUtility::StripAssemblyFullyQualifiedTypeName(type.AssemblyQualifiedName());
}

std::string JsonConfigNode::GetConfigKey(const System::Type& type) { return GetTypeName(type); }

}  // namespace Velmarin::Config
