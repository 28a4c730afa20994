/*
 * Hands out typed objects for parts of the tree and keeps them in step with later patches. A
 * lookup by key finds the subtree, takes its cached object or reads a new one, and falls back to a
 * default object if that yields nothing. Both maps hold weak pointers, so an object lives as long
 * as its users hold it, and the pointer must be locked before the object is used. A patch is
 * merged into the tree before the live objects are looked up and changed.
 */
#include "Core/Modules/ServicesFacade/Config/Config.h"

#include <exception>
#include <utility>
#include <vector>

#include "Core/Modules/EngineToolkit/Config/IContainerUpdateWatcher.h"
#include "Core/Modules/EngineToolkit/Config/IPropertyTreeUpdateWatcher.h"
#include "Core/Modules/Foundation/Utility/ReflectionUtility.h"
#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacade/Config/ConfigContentUpdater.h"
#include "Core/Modules/ServicesFacade/Config/ConfigNodeReader.h"
#include "Platform/Engine/Object.h"
#include "Platform/Runtime/Exception.h"

namespace Velmarin::Config {

namespace {
using System::Instance;
using System::Type;

template <class I>
I* Contract(const Instance& object) {
  return object ? ConfigContentUpdater::Contract<I>(*object.GetType(), object.Get()) : nullptr;
}

// A live object: present and, for an engine object, not destroyed.
bool IsLive(const Instance& object) {
  if (!object) return false;
  const ::Engine::Object* engineObject = Contract<::Engine::Object>(object);
  return !engineObject || !engineObject->IsDestroyed();
}

// A weak void pointer has lost its type, so the type is stored beside it and joined again here;
// the returned Instance keeps the object alive while the caller works with it.
Instance Lock(const std::weak_ptr<void>& object, const Type* type) {
  std::shared_ptr<void> held = object.lock();
  return held && type ? Instance(std::move(held), *type) : Instance();
}
}  // namespace

Config::Config() = default;

Config::Config(PropertyTree& source) {
  Properties() = std::move(source.Properties());
  PropertyTrees() = std::move(source.PropertyTrees());
  // Moving from a map need not leave it empty, so the source gets fresh maps.
  source.Properties() = PropertyMap();
  source.PropertyTrees() = TreeMap();
  SetHasSequentialLayout(source.HasSequentialLayout());
}

Config::~Config() = default;

void Config::LogMissingNodeKey(const Type& type) {
  Log::ErrorFormat(
      "Unable to retrieve config node key for config node of type '{0}'. Please provide config node explicitly for this "
      "type.",
      type.FullName());
}

std::optional<std::string> Config::GetConfigNodeKey(const Type& type) {
  if (Type::Of<JsonConfigNode>().IsAssignableFrom(type)) return JsonConfigNode::GetConfigKey(type);
  return std::nullopt;
}

Instance Config::GetDeserializedPropertyTree(const Type& type, std::string_view propertyTreeKey) {
  Instance object;
  if (const PropertyTreePtr subtree = GetPropertyTree(propertyTreeKey)) {
    // A read failure is logged and leaves `object` empty, so a broken subtree ends in the same
    // default object as a missing one.
    try {
      object = DeserializePropertyTree(subtree, type);
    } catch (...) {
      const auto error = System::Exception::FromCurrent();
      // The runtime keeps no stack traces: the trace part stays empty.
      Log::ErrorFormat("Error while deserializing config for key {0}:\n{1}\n{2}\n{3}. Defaulting values", propertyTreeKey,
                       error->TypeName(), error->Message(), std::string_view());
    }
  }
  // Node objects made at run time are neither shown in an engine hierarchy nor saved; the
  // engine stand-in has neither, so no hide flags are set on them.
  if (!object) object = DefaultObjectFor(type, propertyTreeKey);
  return object;
}

Instance Config::DeserializePropertyTree(const PropertyTreePtr& tree, const Type& type) {
  if (!tree) return Deserialize(type, tree);
  auto found = deserializedObjectsReferences_.find(tree.get());
  if (found == deserializedObjectsReferences_.end() || found->second.subtree.expired()) {
    Instance object = Deserialize(type, tree);
    // Pruning may erase the entry behind `found`, so the slot is looked up again by address and
    // the iterator is not used any more.
    PruneExpired();
    Remember(deserializedObjectsReferences_[tree.get()], tree, object);
    return object;
  }

  const Instance cached = Lock(found->second.object, found->second.type);
  if (!IsLive(cached)) {
    Instance object = Deserialize(type, tree);
    Remember(deserializedObjectsReferences_[tree.get()], tree, object);
    return object;
  }
  if (type.IsAssignableFrom(*cached.GetType())) return cached;

  Log::ErrorFormat(
      "Requested property tree as type '{0}' is incompatible with instance cache (type '{1}'). This error might be caused "
      "because an incorrect type or property tree key was selected for getting a deserialized property tree from Config.",
      type.FullName(), cached.GetType() ? cached.GetType()->FullName() : std::string("null"));
  // The newer request takes over the entry. If a subtree is first asked for as A and then as an
  // unrelated B, the A object stays with its holders, but later patches reach the B object alone.
  Instance object = Deserialize(type, tree);
  Remember(deserializedObjectsReferences_[tree.get()], tree, object);
  return object;
}

Instance Config::Deserialize(const Type& type, const PropertyTreePtr& tree) {
  return ConfigNodeReader::Deserialize(type, tree);
}

void Config::Remember(CachedObject& entry, const PropertyTreePtr& tree, const Instance& object) {
  entry.subtree = tree;
  entry.object = object.Pointer();
  entry.type = object.GetType();
}

// The remembered default is reused while it is live and fits the requested type; otherwise a new
// one replaces it. It is not entered in the subtree cache, so patches pass it by.
Instance Config::DefaultObjectFor(const Type& type, std::string_view key) {
  if (auto found = defaultObjectsReferences_.find(key); found != defaultObjectsReferences_.end()) {
    const Instance remembered = Lock(found->second.object, found->second.type);
    if (IsLive(remembered) && type.IsAssignableFrom(*remembered.GetType())) return remembered;
  }
  Log::InfoFormat("Could not find property tree data under {0}. Defaulting values!", key);
  Instance created = Utility::ReflectionUtility::CreateInstance(&type);
  DefaultObject& entry = defaultObjectsReferences_[std::string(key)];
  entry.object = created.Pointer();
  entry.type = created.GetType();
  return created;
}

Instance Config::LiveObjectOf(const PropertyTree* subtree) const {
  const auto found = deserializedObjectsReferences_.find(subtree);
  if (found == deserializedObjectsReferences_.end() || found->second.subtree.expired()) return {};
  Instance object = Lock(found->second.object, found->second.type);
  return IsLive(object) ? object : Instance();
}

void Config::PruneExpired() {
  if (deserializedObjectsReferences_.size() < pruneAt_) return;
  std::erase_if(deserializedObjectsReferences_,
                [](const auto& entry) { return entry.second.subtree.expired() || entry.second.object.expired(); });
  // The next sweep waits until the map has grown to twice its size, which spreads the cost over
  // many insertions: 20 surviving entries set the limit to 40, while 10 give the minimum of 32.
  pruneAt_ = std::max<std::size_t>(32, deserializedObjectsReferences_.size() * 2);
}

void Config::ClearWeakReferences() { deserializedObjectsReferences_.clear(); }

void Config::Update(const PropertyTreePtr& patch) {
  if (!patch) return;
  // The copy holds the patch even if a handler resets the pointer that `patch` refers to.
  const PropertyTreePtr held = patch;
  PropertyTree::Update(held);

  // The top-level subtrees of the patch, taken before any node is told: a node's handler
  // may change the trees.
  std::vector<std::pair<std::string, PropertyTreePtr>> children;
  children.reserve(held->PropertyTrees().size());
  for (const auto& [key, child] : held->PropertyTrees())
    if (child) children.emplace_back(key, child);

  for (const auto& [key, patchChild] : children) {
    // The cache is keyed by the addresses of this tree's subtrees, not the patch's, so the patch
    // key is resolved here first. A key without a live object needs no more than the merge.
    const PropertyTreePtr* subtree = PropertyTrees().Find(key);
    if (!subtree || !*subtree) continue;
    const Instance object = LiveObjectOf(subtree->get());
    if (!object) continue;
    // One node's failure must not keep the others from their update.
    try {
      UpdateContents(object, *patchChild);
    } catch (...) {
      const auto error = System::Exception::FromCurrent();
      Log::ErrorFormat("Could not update the config node under '{0}' with the patch:\n{1}", key, error->ToString());
    }
  }
}

void Config::OnObjectChanged() {
  PropertyTree::OnObjectChanged();
  if (deserializedObjectsReferences_.empty()) return;
  // This finds an object if the whole tree was itself deserialized. `object` holds it through both
  // calls, so the first handler cannot end its life before the second.
  const Instance object = LiveObjectOf(this);
  if (!object) return;
  if (auto* watcher = Contract<IContainerUpdateWatcher>(object)) watcher->OwnerContainerUpdated();
  if (auto* watcher = Contract<IPropertyTreeUpdateWatcher>(object)) watcher->OwnerPropertyTreeUpdated();
}

void Config::UpdateContents(const Instance& target, const PropertyTree& patch) {
  if (!target) return;
  UpdateContents(target.Value(), patch);
}

void Config::UpdateContents(const System::ValueRef& target, const PropertyTree& patch) {
  ConfigContentUpdater::UpdateContents(target, patch);
}

}  // namespace Velmarin::Config
