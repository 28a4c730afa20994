#pragma once
// The base of configuration node classes that are engine assets, so that the engine's
// editor can hold and edit them. A node object's fields are filled from the configuration
// subtree under its `Key()` (see Velmarin::Config::Config); remote patches later write
// into them and then call `UpdatedExternally()`.
//
// The C# event `UpdatedExternally` and the notifier operation of the same name cannot
// share a name in C++: the event is `UpdatedExternallyEvent`.

#include <string>

#include "Core/Modules/EngineToolkit/Config/DontSerializeToConfig.h"
#include "Core/Modules/EngineToolkit/Config/GoogleSheetsCache.h"
#include "Core/Modules/EngineToolkit/Config/IExternalUpdateController.h"
#include "Core/Modules/EngineToolkit/Config/IExternalUpdateNotifier.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/SerializeField.h"
#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/FieldList.h"
#include "Platform/Runtime/IDeserializationCallback.h"

namespace Velmarin::Config {

class ConfigNode : public ::Engine::Object,
                   public virtual System::Runtime::Serialization::IDeserializationCallback,
                   public virtual IExternalUpdateNotifier,
                   public virtual IExternalUpdateController {
 public:
  ConfigNode();
  ~ConfigNode() override;

  // The node's key in the configuration ("diagnostics").
  virtual std::string Key() const = 0;
  virtual bool SupportsCache() const { return true; }
  virtual bool SupportsGoogleSheets() const { return false; }
  // Hooks for the editor's export and for node classes; they do nothing here.
  virtual void OnWillSerialize() {}
  // Called by the deserializer once the fields are read (sender is none).
  void OnDeserialization(System::Object* sender) override;
  virtual bool IsValid() const { return true; }
  // Repairs invalid values; true when something was repaired.
  virtual bool Validate() { return false; }
  virtual void OnOwnerContainerUpdated() {}
  // Called after a remote patch wrote into the node, before UpdatedExternallyEvent.
  virtual void OnContentExternallyUpdated() {}

  bool WantsExternalUpdates() const override { return true; }
  // OnContentExternallyUpdated(), then UpdatedExternallyEvent.
  void UpdatedExternally() override;

  // Legacy event: subscribing and unsubscribing do nothing.
  System::EventToken AddContainerUpdated(System::Event<>::Handler handler);
  void RemoveContainerUpdated(System::EventToken token);

  // Raised after the configuration changed the node's fields from outside (a remote patch).
  System::Event<> UpdatedExternallyEvent;

  // Editor data, kept with the asset and never exported into the configuration.
  bool useThisConfig = true;
  bool isUpToDateWithConfig = true;
  GoogleSheetsCache googleSheetsCache;

  static void VisitFields(System::FieldList<ConfigNode>& f) {
    f.NonPublic("useThisConfig", &ConfigNode::useThisConfig).With<::Engine::SerializeField>().With<DontSerializeToConfig>();
    f.NonPublic("isUpToDateWithConfig", &ConfigNode::isUpToDateWithConfig)
        .With<::Engine::SerializeField>()
        .With<DontSerializeToConfig>();
    f.NonPublic("googleSheetsCache", &ConfigNode::googleSheetsCache)
        .With<::Engine::SerializeField>()
        .With<DontSerializeToConfig>();
  }
};

}  // namespace Velmarin::Config
