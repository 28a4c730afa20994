#pragma once
// The base of configuration node classes that are plain objects. Their key is derived from
// their type: the reduced assembly-qualified name, "Velmarin.Logging.FooConfigNode,
// Velmarin.Logging" (the full name, a comma, a blank and the module's name).
//
// The C# event `UpdatedExternally` and the notifier operation of the same name cannot
// share a name in C++: the event is `UpdatedExternallyEvent`.

#include <string>
#include <string_view>

#include "Core/Modules/EngineToolkit/Config/IExternalUpdateController.h"
#include "Core/Modules/EngineToolkit/Config/IExternalUpdateNotifier.h"
#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/Type.h"

namespace Velmarin::Config {

class JsonConfigNode : public virtual IExternalUpdateNotifier, public virtual IExternalUpdateController {
 public:
  JsonConfigNode();
  ~JsonConfigNode() override;

  bool WantsExternalUpdates() const override { return true; }
  // OnContentExternallyUpdated(), then UpdatedExternallyEvent.
  void UpdatedExternally() override;
  // Called after a remote patch wrote into the node, before UpdatedExternallyEvent.
  virtual void OnContentExternallyUpdated() {}

  // The type's assembly-qualified name without version, culture and public-key token.
  static std::string GetTypeName(const System::Type& type);
  // The configuration key of a node type: GetTypeName(type).
  static std::string GetConfigKey(const System::Type& type);
  template <class T>
  static std::string GetConfigKey() {
    return GetConfigKey(System::Type::Of<T>());
  }
  // A key given by name is the name itself.
  static std::string GetConfigKey(std::string_view configTypeName) { return std::string(configTypeName); }

  // Raised after the configuration changed the node's fields from outside (a remote patch).
  System::Event<> UpdatedExternallyEvent;
};

}  // namespace Velmarin::Config
