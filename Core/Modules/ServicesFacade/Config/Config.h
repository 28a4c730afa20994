#pragma once
// The loaded SDK configuration: a property tree built from the configuration resource and
// patched at run time (ConfigTools), reachable as `Core.Config`. Modules do not read its
// properties one by one; they ask it for typed configuration nodes:
//
//   std::shared_ptr<ServicesFacadeConfigNode> node =
//       config.GetConfigNode<ServicesFacadeConfigNode>("servicesFacade");
//   auto logger = config.GetConfigNode<LoggerConfiguratorConfigNode>();   // key from the type
//
// A node object is read from the subtree under its key by the JSON deserializer and cached
// per subtree (by identity), so every caller asking for the same key and type gets the same
// object; a missing or unreadable subtree gives a default object, remembered per key. The
// cache never keeps an object alive: node objects belong to the modules holding them.
// When a patch is merged (`Update`), the patched values are written into the live node
// objects read from the top-level subtrees it touches, which are then told
// (`UpdatedExternally()`). Main thread only.
//
// Naming: the class `Config` lives in the namespace `Velmarin::Config` (the system's own
// names). Outside that namespace write `Velmarin::Config::Config` (or `Config::Config`
// inside `Velmarin`); `ConfigPtr` names the shared form.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "Core/Modules/EngineToolkit/Config/JsonConfigNode.h"
#include "Core/Modules/Foundation/Data/PropertyTree.h"
#include "Platform/Runtime/Instance.h"
#include "Platform/Runtime/Type.h"
#include "Platform/Runtime/Value.h"

namespace Velmarin::Config {

class Config;
using ConfigPtr = std::shared_ptr<Config>;

class Config : public PropertyTree {
 public:
  // An empty configuration.
  Config();
  // Takes over the source tree's content: its leaves and child trees (the very objects)
  // and its layout. The source is left empty.
  explicit Config(PropertyTree& source);
  ~Config() override;

  // ---- Typed nodes

  // The node under the key derived from T (JsonConfigNode types); none, with an error,
  // for types that have no derivable key.
  template <class T>
  std::shared_ptr<T> GetConfigNode() {
    const std::optional<std::string> key = GetConfigNodeKey<T>();
    if (!key || key->empty()) {
      LogMissingNodeKey(System::Type::Of<T>());
      return nullptr;
    }
    return GetConfigNode<T>(*key);
  }
  template <class T>
  std::shared_ptr<T> GetConfigNode(std::string_view configNodeKey) {
    return GetDeserializedPropertyTree<T>(configNodeKey);
  }
  template <class T>
  std::shared_ptr<T> GetDeserializedPropertyTree(std::string_view propertyTreeKey) {
    return GetDeserializedPropertyTree(System::Type::Of<T>(), propertyTreeKey).template As<T>();
  }
  // The object of `type` for the subtree under the key ('/'-path): the cached one, a newly
  // read one, or the default object when there is no readable subtree.
  System::Instance GetDeserializedPropertyTree(const System::Type& type, std::string_view propertyTreeKey);

  // The object of `type` read from a subtree the caller holds, through the same cache.
  template <class T>
  std::shared_ptr<T> DeserializePropertyTree(const PropertyTreePtr& tree) {
    return DeserializePropertyTree(tree, System::Type::Of<T>()).template As<T>();
  }
  System::Instance DeserializePropertyTree(const PropertyTreePtr& tree, const System::Type& type);

  // Legacy names of the two lookups above.
  template <class T>
  std::shared_ptr<T> GetDeserializedContainer(std::string_view key) {
    return GetDeserializedPropertyTree<T>(key);
  }
  System::Instance GetDeserializedContainer(const System::Type& type, std::string_view key) {
    return GetDeserializedPropertyTree(type, key);
  }
  template <class T>
  std::shared_ptr<T> DeserializeContainer(const PropertyTreePtr& tree) {
    return DeserializePropertyTree<T>(tree);
  }
  System::Instance DeserializeContainer(const PropertyTreePtr& tree, const System::Type& type) {
    return DeserializePropertyTree(tree, type);
  }

  // The key of a node type: for JsonConfigNode types JsonConfigNode::GetConfigKey, for
  // every other type none (such nodes are always asked for with their key).
  template <class T>
  static std::optional<std::string> GetConfigNodeKey() {
    if constexpr (std::is_base_of_v<JsonConfigNode, T>) {
      return JsonConfigNode::GetConfigKey<T>();
    } else {
      return GetConfigNodeKey(System::Type::Of<T>());
    }
  }
  static std::optional<std::string> GetConfigNodeKey(const System::Type& type);

  // Forgets every cached node object (the core does this when it reloads).
  void ClearWeakReferences();

  // ---- Patches

  // Merges the patch into the tree, then writes each top-level subtree of the patch into
  // the live node object read from the configuration's subtree under the same key.
  void Update(const PropertyTreePtr& patch) override;
  // Raises ObjectChanged, then tells a live node read from the whole tree.
  void OnObjectChanged() override;

  // Writes a patch subtree into an existing object in place (see ConfigContentUpdater).
  static void UpdateContents(const System::Instance& target, const PropertyTree& patch);
  static void UpdateContents(const System::ValueRef& target, const PropertyTree& patch);

 private:
  struct CachedObject {
    // The subtree the object was read from; an entry whose subtree is gone is stale, so a
    // new subtree at a reused address never finds it.
    std::weak_ptr<PropertyTree> subtree;
    std::weak_ptr<void> object;
    const System::Type* type = nullptr;
  };
  struct DefaultObject {
    std::weak_ptr<void> object;
    const System::Type* type = nullptr;
  };
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };

  static void LogMissingNodeKey(const System::Type& type);
  // The live object read from the subtree; none when there is none.
  System::Instance LiveObjectOf(const PropertyTree* subtree) const;
  System::Instance Deserialize(const System::Type& type, const PropertyTreePtr& tree);
  System::Instance DefaultObjectFor(const System::Type& type, std::string_view key);
  void Remember(CachedObject& entry, const PropertyTreePtr& tree, const System::Instance& object);
  void PruneExpired();

  std::unordered_map<const PropertyTree*, CachedObject> deserializedObjectsReferences_;
  std::unordered_map<std::string, DefaultObject, TextHash, std::equal_to<>> defaultObjectsReferences_;
  std::size_t pruneAt_ = 32;
};

}  // namespace Velmarin::Config
