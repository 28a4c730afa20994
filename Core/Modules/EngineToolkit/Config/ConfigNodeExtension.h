#pragma once
// An editor-side extension of a configuration node class: an asset whose values the
// editor merges into the node it extends before exporting. No extension exists in this
// program; the base is here for the assets that name it.

#include "Core/Modules/EngineToolkit/Config/ConfigNode.h"
#include "Platform/Engine/Object.h"
#include "Platform/Runtime/Type.h"

namespace Velmarin::Config {

class ConfigNodeExtension : public ::Engine::Object {
 public:
  ~ConfigNodeExtension() override = default;

  // The node class this extension extends.
  virtual const System::Type& ExtendedType() const = 0;
  // Writes the extension's values into the node.
  virtual void MergeTo(ConfigNode& node) = 0;
};

}  // namespace Velmarin::Config
