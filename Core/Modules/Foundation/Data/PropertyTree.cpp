#include "Core/Modules/Foundation/Data/PropertyTree.h"

#include <utility>
#include <vector>

#include "Core/Modules/Foundation/Diagnostics/Exceptions.h"
#include "Core/Modules/Logger/Log.h"
#include "Platform/Runtime/Exception.h"

namespace Velmarin {

namespace {
constexpr std::size_t npos = std::string_view::npos;

void RefusePropertyKey(std::string_view key) {
  std::string message = "A property with the same key '";
  message += key;
  message +=
      "' already exists in the property tree. Consider using AddOrUpdateProperty method if you want different "
      "behaviour.";
  Exceptions::Throw(System::ArgumentException(std::move(message)));
}

void RefuseTreeKey(std::string_view key) {
  std::string message = "A property tree with the same key '";
  message += key;
  message += "' already exists in the property tree.";
  Exceptions::Throw(System::ArgumentException(std::move(message)));
}

// The direct child tree under the exact key, or null.
const PropertyTree* DirectTree(const PropertyTree::TreeMap& trees, std::string_view key) {
  const PropertyTreePtr* found = trees.Find(key);
  return found ? found->get() : nullptr;
}
}  // namespace

PropertyTree::PropertyTree() = default;
PropertyTree::~PropertyTree() = default;

bool PropertyTree::ContainsKey(std::string_view key) const {
  return ContainsPropertyKey(key) || ContainsPropertyTreeKey(key);
}

bool PropertyTree::ContainsPropertyKey(std::string_view key) const {
  const PropertyTree* node = this;
  for (;;) {
    const std::size_t slash = key.find(ConfigTreeSeparatorChar);
    if (slash == npos) return node->properties_.Contains(key);
    node = DirectTree(node->propertyTrees_, key.substr(0, slash));
    if (!node) return false;
    key.remove_prefix(slash + 1);
  }
}

bool PropertyTree::ContainsPropertyTreeKey(std::string_view key) const {
  const PropertyTree* node = this;
  for (;;) {
    if (node->propertyTrees_.empty()) return false;
    const std::size_t slash = key.find(ConfigTreeSeparatorChar);
    if (slash == npos) return node->propertyTrees_.Contains(key);
    node = DirectTree(node->propertyTrees_, key.substr(0, slash));
    if (!node) return false;
    key.remove_prefix(slash + 1);
  }
}

PropertyTreePtr PropertyTree::GetPropertyTree(std::string_view key) const {
  const PropertyTree* node = this;
  for (;;) {
    // The whole key first, so a key that holds the separator literally is found.
    if (const PropertyTreePtr* found = node->propertyTrees_.Find(key)) return *found;
    const std::size_t slash = key.find(ConfigTreeSeparatorChar);
    if (slash == npos) return nullptr;
    node = DirectTree(node->propertyTrees_, key.substr(0, slash));
    if (!node) {
      // Names the part of the path that was still to be resolved at the missing head.
      Log::WarningFormat("Requested path {0} cannot be resolved in property tree ", key);
      return nullptr;
    }
    key.remove_prefix(slash + 1);
  }
}

StringPropertyPtr PropertyTree::GetProperty(std::string_view key) const {
  const PropertyTree* node = this;
  for (;;) {
    if (const StringPropertyPtr* found = node->properties_.Find(key)) return *found;
    const std::size_t slash = key.find(ConfigTreeSeparatorChar);
    if (slash == npos) return nullptr;
    // The head holds no separator: a direct lookup, which never warns.
    node = DirectTree(node->propertyTrees_, key.substr(0, slash));
    if (!node) return nullptr;
    key.remove_prefix(slash + 1);
  }
}

StringPropertyPtr PropertyTree::GetProperty(std::string_view key, const std::string& defaultValue) {
  PropertyTree* node = this;
  // Keeps the node being walked alive while change handlers of the additions run.
  PropertyTreePtr held;
  for (;;) {
    if (const StringPropertyPtr* found = node->properties_.Find(key); found && *found) return *found;
    const std::size_t slash = key.find(ConfigTreeSeparatorChar);
    if (slash == npos) return node->AddProperty(key, defaultValue);
    const std::string_view head = key.substr(0, slash);
    PropertyTreePtr child;
    if (const PropertyTreePtr* found = node->propertyTrees_.Find(head)) child = *found;
    if (!child) {
      child = std::make_shared<PropertyTree>();
      // Refused when the head names a property: there is no tree to continue in.
      if (!node->AddPropertyTree(head, child)) return nullptr;
    }
    held = std::move(child);
    node = held.get();
    key.remove_prefix(slash + 1);
  }
}

StringPropertyPtr PropertyTree::AddProperty(std::string_view key, const std::string& value) {
  if (ContainsPropertyTreeKey(key)) {
    RefusePropertyKey(key);
    return nullptr;
  }
  auto property = std::make_shared<StringProperty>(value);
  // One probe both refuses a taken key and places the new one.
  if (!properties_.Add(key, property)) {
    RefusePropertyKey(key);
    return nullptr;
  }
  if (!disableEvents_) OnObjectChanged();
  return property;
}

bool PropertyTree::AddProperty(std::string_view key, StringPropertyPtr property) {
  if (!InsertProperty(key, std::move(property))) return false;
  if (!disableEvents_) OnObjectChanged();
  return true;
}

bool PropertyTree::InsertProperty(std::string_view key, StringPropertyPtr property) {
  if (!property) {
    Exceptions::Throw(System::ArgumentNullException("property"));
    return false;
  }
  if (ContainsPropertyTreeKey(key) || !properties_.Add(key, std::move(property))) {
    RefusePropertyKey(key);
    return false;
  }
  return true;
}

bool PropertyTree::AddReadProperty(std::string_view key, StringPropertyPtr property) {
  return InsertProperty(key, std::move(property));
}

bool PropertyTree::AddReadPropertyTree(std::string_view key, PropertyTreePtr tree) {
  return InsertPropertyTree(key, std::move(tree));
}

StringPropertyPtr PropertyTree::AddOrUpdateProperty(std::string_view key, const std::string& value) {
  if (StringPropertyPtr property = GetProperty(key)) {
    property->SetValue(value);
    if (!disableEvents_) OnObjectChanged();
    return property;
  }
  // A path that does not resolve becomes one property under the literal key.
  return AddProperty(key, value);
}

bool PropertyTree::RemoveProperty(std::string_view key) {
  if (!properties_.Remove(key)) return false;
  if (!disableEvents_) OnObjectChanged();
  return true;
}

bool PropertyTree::AddPropertyTree(std::string_view key, PropertyTreePtr tree) {
  if (!InsertPropertyTree(key, std::move(tree))) return false;
  if (!disableEvents_) OnObjectChanged();
  return true;
}

bool PropertyTree::InsertPropertyTree(std::string_view key, PropertyTreePtr tree) {
  if (!tree) {
    Exceptions::Throw(System::ArgumentNullException("tree"));
    return false;
  }
  if (ContainsPropertyKey(key) || !propertyTrees_.Add(key, std::move(tree))) {
    RefuseTreeKey(key);
    return false;
  }
  return true;
}

bool PropertyTree::RemovePropertyTree(std::string_view key) {
  if (!propertyTrees_.Remove(key)) return false;
  if (!disableEvents_) OnObjectChanged();
  return true;
}

void PropertyTree::Update(const PropertyTreePtr& patch) {
  if (!patch) return;
  // Holds the patch: handlers run by the child merges must not be able to free it.
  const PropertyTreePtr source = patch;

  struct Deferred {
    StringPropertyPtr property;
    std::string oldValue;
  };
  std::vector<Deferred> changed;

  {
    // Clears the flag again even when a refusal is raised out of the merge, so that the
    // node does not stay silent for good.
    struct EventsOff {
      bool& flag;
      bool previous;
      explicit EventsOff(bool& f) : flag(f), previous(f) { flag = true; }
      ~EventsOff() { flag = previous; }
      EventsOff(const EventsOff&) = delete;
      EventsOff& operator=(const EventsOff&) = delete;
    } eventsOff(disableEvents_);

    // Child trees first. Entries are read by index and the patch child is held while
    // its merge runs, since that merge runs the child's handlers.
    const TreeMap& patchTrees = source->propertyTrees_;
    for (std::size_t i = 0; i < patchTrees.size(); ++i) {
      const auto& [key, entryTree] = *(patchTrees.begin() + static_cast<std::ptrdiff_t>(i));
      PropertyTreePtr patchChild = entryTree;
      if (!patchChild) continue;
      if (PropertyTreePtr target = GetPropertyTree(key)) {
        target->Update(patchChild);
      } else {
        if (ContainsPropertyKey(key)) RemoveProperty(key);
        AddPropertyTree(key, std::move(patchChild));
      }
    }

    // Then the properties; their change events wait until the whole node is merged.
    const PropertyMap& patchProperties = source->properties_;
    for (std::size_t i = 0; i < patchProperties.size(); ++i) {
      const auto& [key, entryProperty] = *(patchProperties.begin() + static_cast<std::ptrdiff_t>(i));
      const StringPropertyPtr patchProperty = entryProperty;
      if (!patchProperty) continue;
      const std::string& text = patchProperty->Value();
      if (ContainsPropertyTreeKey(key)) {
        if (text == "null") {
          RemovePropertyTree(key);
          AddProperty(key, patchProperty);
        } else {
          Log::Warning("The change from PropertyTree to Property is not supported for values other than 'null'!");
        }
      } else if (StringPropertyPtr target = GetProperty(key)) {
        if (target->Value() != text) {
          std::string old = target->Value();
          target->Update(text);
          changed.push_back(Deferred{std::move(target), std::move(old)});
        }
      } else {
        AddProperty(key, patchProperty);
      }
    }
  }

  for (const Deferred& entry : changed) entry.property->SendUpdateEvent(entry.oldValue);
  OnObjectChanged();
}

void PropertyTree::OnObjectChanged() {
  if (ObjectChanged.HasHandlers()) ObjectChanged.Invoke();
}

void PropertyTree::Containers() const { throw System::NotSupportedException(); }
bool PropertyTree::ContainsContainerKey(std::string_view) const { throw System::NotSupportedException(); }
void PropertyTree::AddContainer(std::string_view) const { throw System::NotSupportedException(); }
void PropertyTree::RemoveContainer(std::string_view) const { throw System::NotSupportedException(); }
void PropertyTree::GetContainer(std::string_view) const { throw System::NotSupportedException(); }

}  // namespace Velmarin
