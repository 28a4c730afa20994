#pragma once
// A configuration node with free-form data: a property tree kept in the asset as compact
// JSON (`serializedGenericData`) and parsed on first use.
//
// The engine calls `OnBeforeSerialize()` before it saves the asset (the tree is written
// back when it was changed) and `OnAfterDeserialize()` after it loaded it (nothing to do).

#include <string>
#include <string_view>

#include "Core/Modules/EngineToolkit/Config/ConfigNode.h"
#include "Core/Modules/Foundation/Data/PropertyTree.h"
#include "Core/Modules/JsonSerializer/IGenericDataProvider.h"
#include "Platform/Engine/SerializeField.h"
#include "Platform/Runtime/FieldList.h"

namespace Velmarin::Config {

class SerializedConfigNode : public ConfigNode, public virtual Serialization::Json::IGenericDataProvider {
 public:
  SerializedConfigNode();
  ~SerializedConfigNode() override;

  // The free-form data; parsed from `serializedGenericData` on first use. Stored text that
  // is not JSON is logged and gives an empty tree, and is then never overwritten by it.
  const PropertyTreePtr& GenericData() override;
  // The child tree at the '/'-separated path below GenericData(); none when a segment is
  // missing.
  PropertyTreePtr GetGenericData(std::string_view path) override;
  // The same walk, creating and adding an empty child tree for each missing segment.
  PropertyTreePtr GetOrCreateGenericData(std::string_view path) override;
  // The data was changed: it is to be written back, and the asset is no longer up to date
  // with the exported configuration.
  void MarkDirty() override;
  // When dirty: writes the tree back into `serializedGenericData` (compact JSON) if it was
  // ever parsed, and clears the dirty mark.
  void UpdateIfDirty() override;

  // The engine's serialization callbacks.
  void OnBeforeSerialize() { UpdateIfDirty(); }
  void OnAfterDeserialize() {}

  std::string serializedGenericData;
  PropertyTreePtr genericData;
  bool isDirty = false;

  static void VisitFields(System::FieldList<SerializedConfigNode>& f) {
    f.NonPublic("serializedGenericData", &SerializedConfigNode::serializedGenericData)
        .With<::Engine::SerializeField>()
        .With<DontSerializeToConfig>();
    f.NonPublic("genericData", &SerializedConfigNode::genericData).NotSerialized();
    f.NonPublic("isDirty", &SerializedConfigNode::isDirty).NotSerialized();
  }

 private:
  // The stored text could not be parsed: it is kept as it was.
  bool keepStoredText_ = false;
};

}  // namespace Velmarin::Config
