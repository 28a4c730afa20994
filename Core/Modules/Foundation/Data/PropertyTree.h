#pragma once
// The in-memory form of every JSON document of the SDK: a tree whose inner nodes are
// PropertyTree objects and whose leaves are named, observable text values.
//
// Paths separate their segments with '/'. Both maps keep insertion order. Leaves and
// child trees are shared by reference (a merged patch hands its very objects to the
// target), so a patch is not changed after it was applied.

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "Core/Modules/Foundation/Data/OrderedMap.h"
#include "Core/Modules/Foundation/Data/SmartProperty.h"
#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin {

class PropertyTree;
using PropertyTreePtr = std::shared_ptr<PropertyTree>;

class PropertyTree : public virtual System::Object {
 public:
  static constexpr char ConfigTreeSeparatorChar = '/';
  using PropertyMap = OrderedMap<StringPropertyPtr>;
  using TreeMap = OrderedMap<PropertyTreePtr>;

  PropertyTree();
  ~PropertyTree() override;

  // The leaves and the child nodes, each in insertion order.
  PropertyMap& Properties() { return properties_; }
  const PropertyMap& Properties() const { return properties_; }
  TreeMap& PropertyTrees() { return propertyTrees_; }
  const TreeMap& PropertyTrees() const { return propertyTrees_; }

  // The node stands for a JSON array: keys are "0", "1", ... and it is written as an array.
  bool HasSequentialLayout() const { return hasSequentialLayout_; }
  void SetHasSequentialLayout(bool value) { hasSequentialLayout_ = value; }

  // Raised when this node's own content changed.
  System::Event<> ObjectChanged;

  bool ContainsKey(std::string_view key) const;
  // Path-aware: "a/b" looks for the property b in the child tree a.
  bool ContainsPropertyKey(std::string_view key) const;
  bool ContainsPropertyTreeKey(std::string_view key) const;

  // The child tree under the key or path, or null (a path whose head is missing warns).
  PropertyTreePtr GetPropertyTree(std::string_view key) const;
  // The property under the key or path, or null.
  StringPropertyPtr GetProperty(std::string_view key) const;
  // Get-or-create: missing trees on the path and the property itself are created.
  StringPropertyPtr GetProperty(std::string_view key, const std::string& defaultValue);

  // Adds a new property under the exact key; null when refused.
  StringPropertyPtr AddProperty(std::string_view key, const std::string& value);
  // Adds the given property object under the exact key; false when refused.
  bool AddProperty(std::string_view key, StringPropertyPtr property);
  // Sets the property found by path, or adds one under the exact key.
  StringPropertyPtr AddOrUpdateProperty(std::string_view key, const std::string& value);
  bool RemoveProperty(std::string_view key);
  // Adds the given tree under the exact key; false when refused.
  bool AddPropertyTree(std::string_view key, PropertyTreePtr tree);
  bool RemovePropertyTree(std::string_view key);

  // For a reader building a node that nobody observes yet, so no ObjectChanged is raised.
  // AddReadProperty and AddReadPropertyTree refuse a taken key as AddProperty and
  // AddPropertyTree do. AddNewElement and AddNewElementTree append under a key that is new
  // to both maps by construction (the next index of a list being read), with no lookup.
  bool AddReadProperty(std::string_view key, StringPropertyPtr property);
  bool AddReadPropertyTree(std::string_view key, PropertyTreePtr tree);
  [[gnu::always_inline]] void AddNewElement(std::string_view key, StringPropertyPtr property) { properties_.AddNew(key, std::move(property)); }
  void AddNewElementTree(std::string_view key, PropertyTreePtr tree) { propertyTrees_.AddNew(key, std::move(tree)); }

  // Merges a patch tree into this node, recursively.
  virtual void Update(const PropertyTreePtr& patch);
  // Raises ObjectChanged if anyone listens.
  virtual void OnObjectChanged();

  // Legacy container members: each fails with System::NotSupportedException.
  [[noreturn]] void Containers() const;
  [[noreturn]] bool ContainsContainerKey(std::string_view key) const;
  [[noreturn]] void AddContainer(std::string_view key) const;
  [[noreturn]] void RemoveContainer(std::string_view key) const;
  [[noreturn]] void GetContainer(std::string_view key) const;

 private:
  // The checks and the addition of AddProperty and AddPropertyTree, without the event.
  bool InsertProperty(std::string_view key, StringPropertyPtr property);
  bool InsertPropertyTree(std::string_view key, PropertyTreePtr tree);

  PropertyMap properties_;
  TreeMap propertyTrees_;
  bool hasSequentialLayout_ = false;
  bool disableEvents_ = false;
};

}  // namespace Velmarin
