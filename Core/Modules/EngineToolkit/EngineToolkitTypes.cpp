/*
 * Describes the module's types to the runtime's registrar, giving each C++ type its dotted name
 * and, where it applies, its base, its interfaces and whether it is abstract. The names are plain
 * strings that the compiler does not compare with the C++ types, so renaming or moving a class
 * means changing its entry by hand. Interfaces and bases registered here come before the classes
 * that name them.
 */
#include "Core/Modules/EngineToolkit/EngineToolkitTypes.h"

#include "Core/Modules/EngineToolkit/Config/ConfigNestedValueSelectorAttribute.h"
#include "Core/Modules/EngineToolkit/Config/ConfigNode.h"
#include "Core/Modules/EngineToolkit/Config/ConfigNodeExtension.h"
#include "Core/Modules/EngineToolkit/Attributes/SelectorAttribute.h"
#include "Core/Modules/EngineToolkit/Config/ConfigValueSelectorAttribute.h"
#include "Core/Modules/EngineToolkit/Config/ConfigsMultipleValueSelectorAttribute.h"
#include "Core/Modules/EngineToolkit/Config/DontSerializeToConfig.h"
#include "Core/Modules/EngineToolkit/Config/GoogleSheetsCache.h"
#include "Core/Modules/EngineToolkit/Config/IContainerUpdateWatcher.h"
#include "Core/Modules/EngineToolkit/Config/IExternalUpdateController.h"
#include "Core/Modules/EngineToolkit/Config/IExternalUpdateNotifier.h"
#include "Core/Modules/EngineToolkit/Config/IPropertyTreeUpdateWatcher.h"
#include "Core/Modules/EngineToolkit/Config/ITvsdkConfigurationImporter.h"
#include "Core/Modules/EngineToolkit/Config/ITvsdkConfigurationImportingConfigNode.h"
#include "Core/Modules/EngineToolkit/Config/IVersionedConfigNode.h"
#include "Core/Modules/EngineToolkit/Config/JsonConfigNode.h"
#include "Core/Modules/EngineToolkit/Config/SerializedConfigNode.h"

namespace Velmarin::EngineToolkit {

void RegisterTypes(System::TypeRegistrar& r) {
  using namespace Velmarin::Config;
  // This interface and the next live in Velmarin itself, not in Velmarin::Config, and their
  // registered names follow that.
  r.Interface<IExternalUpdateController>("Velmarin.IExternalUpdateController");
  r.Interface<IExternalUpdateNotifier>("Velmarin.IExternalUpdateNotifier");
  r.Interface<IPropertyTreeUpdateWatcher>("Velmarin.Config.IPropertyTreeUpdateWatcher");
  r.Interface<IContainerUpdateWatcher>("Velmarin.Config.IContainerUpdateWatcher");
  r.Interface<IVersionedConfigNode>("Velmarin.Config.IVersionedConfigNode");
  r.Interface<ITvsdkConfigurationImporter>("Velmarin.Config.ITvsdkConfigurationImporter");
  r.Interface<ITvsdkConfigurationImportingConfigNode>("Velmarin.Config.ITvsdkConfigurationImportingConfigNode");
  // The fields are listed in the class's own VisitFields, so a new field is added there and not
  // here.
  r.Class<GoogleSheetsCache>("Velmarin.Config.GoogleSheetsCache");
  r.Class<ConfigNode>("Velmarin.Config.ConfigNode")
      .Abstract()
      .Base<::Engine::Object>()
      .Implements<System::Runtime::Serialization::IDeserializationCallback, IExternalUpdateNotifier, IExternalUpdateController>();
  // Only the interface this class adds is named; those of ConfigNode stand in the entry of
  // ConfigNode.
  r.Class<SerializedConfigNode>("Velmarin.Config.SerializedConfigNode")
      .Abstract()
      .Base<ConfigNode>()
      .Implements<Serialization::Json::IGenericDataProvider>();
  // The class declares no pure virtual function and overrides the operations of both interfaces,
  // so Abstract() is what marks it as a base here.
  r.Class<JsonConfigNode>("Velmarin.Config.JsonConfigNode")
      .Abstract()
      .Implements<IExternalUpdateNotifier, IExternalUpdateController>();
  // The base is Engine::Object and not ConfigNode, because an extension is an object of its own
  // that writes into a node through MergeTo().
  r.Class<ConfigNodeExtension>("Velmarin.Config.ConfigNodeExtension").Abstract().Base<::Engine::Object>();
  r.Class<DontSerializeToConfig>("Velmarin.Config.DontSerializeToConfig");
  r.Class<SelectorAttribute>("Velmarin.SelectorAttribute");
  r.Class<AssetSelectorAttribute>("Velmarin.AssetSelectorAttribute").Base<SelectorAttribute>();
  r.Class<SceneSelectorAttribute>("Velmarin.SceneSelectorAttribute").Base<SelectorAttribute>();
  r.Class<TypeSelectorAttribute>("Velmarin.TypeSelectorAttribute").Base<SelectorAttribute>();
  r.Class<ListSelectorAttribute>("Velmarin.ListSelectorAttribute").Base<SelectorAttribute>();
  r.Class<ConfigValueSelectorAttribute>("Velmarin.Config.ConfigValueSelectorAttribute").Base<SelectorAttribute>();
  r.Class<ConfigNestedValueSelectorAttribute>("Velmarin.Config.ConfigNestedValueSelectorAttribute");
  // Derives straight from System::Attribute, so no base is named, unlike
  // ConfigValueSelectorAttribute, which is a SelectorAttribute.
  r.Class<ConfigsMultipleValueSelectorAttribute>("Velmarin.Config.ConfigsMultipleValueSelectorAttribute");
}

}  // namespace Velmarin::EngineToolkit
