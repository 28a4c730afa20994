#pragma once
// Node classes of the configuration tests, registered in the module "Velmarin.Tests.Config".

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Modules/EngineToolkit/Config/ConfigNode.h"
#include "Core/Modules/EngineToolkit/Config/IContainerUpdateWatcher.h"
#include "Core/Modules/EngineToolkit/Config/IPropertyTreeUpdateWatcher.h"
#include "Core/Modules/EngineToolkit/Config/JsonConfigNode.h"
#include "Core/Modules/Foundation/Data/OrderedMap.h"
#include "Platform/Runtime/Array.h"
#include "Platform/Runtime/FieldList.h"
#include "Platform/Runtime/TypeRegistrar.h"

namespace Velmarin::Testing {

class Item : public virtual System::Object {
 public:
  int value = 0;
  std::string tag;
  static void VisitFields(System::FieldList<Item>& f) {
    f.Public("value", &Item::value);
    f.Public("tag", &Item::tag);
  }
};

// A plain node with fields of every kind a live update handles.
class SampleNode : public Velmarin::Config::JsonConfigNode {
 public:
  int count = 1;
  double ratio = 0.5;
  std::string name = "sample";
  bool enabled = false;
  std::vector<int> numbers;
  std::vector<std::shared_ptr<Item>> items;
  System::Array<int> fixed;
  OrderedMap<int> weights;
  std::shared_ptr<Item> item;
  Item inlineItem;

  int contentUpdates = 0;
  void OnContentExternallyUpdated() override { ++contentUpdates; }

  static void VisitFields(System::FieldList<SampleNode>& f) {
    f.Public("count", &SampleNode::count);
    f.Public("ratio", &SampleNode::ratio);
    f.Public("name", &SampleNode::name);
    f.Public("enabled", &SampleNode::enabled);
    f.Public("numbers", &SampleNode::numbers);
    f.Public("items", &SampleNode::items);
    f.Public("fixed", &SampleNode::fixed);
    f.Public("weights", &SampleNode::weights);
    f.Public("item", &SampleNode::item);
    f.Public("inlineItem", &SampleNode::inlineItem);
  }
};

// A node that keeps its values whatever a patch says.
class FrozenNode : public Velmarin::Config::JsonConfigNode {
 public:
  int count = 1;
  int contentUpdates = 0;
  bool WantsExternalUpdates() const override { return false; }
  void OnContentExternallyUpdated() override { ++contentUpdates; }
  static void VisitFields(System::FieldList<FrozenNode>& f) { f.Public("count", &FrozenNode::count); }
};

// A node unrelated to SampleNode.
class OtherNode : public Velmarin::Config::JsonConfigNode {
 public:
  int other = 5;
  static void VisitFields(System::FieldList<OtherNode>& f) { f.Public("other", &OtherNode::other); }
};

// An engine-asset node with a fixed key.
class AssetNode : public Velmarin::Config::ConfigNode {
 public:
  int level = 1;
  std::string Key() const override { return "assetNode"; }
  static void VisitFields(System::FieldList<AssetNode>& f) { f.Public("level", &AssetNode::level); }
};

// A part that cannot be created: data for it without a type tag cannot be read.
class AbstractPart : public virtual System::Object {
 public:
  virtual void Do() = 0;
};

// A node whose data cannot be read when it holds a "part".
class BrokenNode : public Velmarin::Config::JsonConfigNode {
 public:
  int count = 1;
  std::shared_ptr<AbstractPart> part;
  static void VisitFields(System::FieldList<BrokenNode>& f) {
    f.Public("count", &BrokenNode::count);
    f.Public("part", &BrokenNode::part);
  }
};

// A node read from the whole configuration that records what it is told, in order.
class WatchingNode : public Velmarin::Config::JsonConfigNode,
                     public virtual Velmarin::Config::IContainerUpdateWatcher,
                     public virtual Velmarin::Config::IPropertyTreeUpdateWatcher {
 public:
  std::vector<std::string> calls;
  void OwnerContainerUpdated() override { calls.push_back("container"); }
  void OwnerPropertyTreeUpdated() override { calls.push_back("tree"); }
};

void RegisterConfigTestTypes(System::TypeRegistrar& r);

}  // namespace Velmarin::Testing
