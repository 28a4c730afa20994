/*
 * Holds the game objects and drives their lifetime: creation, activation, parenting, scenes,
 * script callbacks, routines and destruction. Changes of activity go through Refresh, which runs
 * Awake, OnEnable and OnDisable and queues Start; the frame phases then walk the script and
 * routine lists. These lists are walked by index, so a removal only empties a slot, and Compact,
 * which must run outside such walks, closes the gaps. Destroyed objects and components move to
 * graveyard_, which keeps them allocated for raw pointers still in use until it is cleared.
 */
#include "Platform/Engine/World.h"

#include <algorithm>
#include <utility>

#include "Platform/Engine/Behaviour.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/Time.h"
#include "Platform/Engine/Transform.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Format.h"

namespace Engine {

namespace {

// Times within a nanosecond of a wait's end count as reached.
constexpr double TimeTolerance = 1e-9;

// Scene handles are never reused, not even across resets, so an old Scene value never
// names a new scene.
std::int32_t NextSceneHandle() {
  static std::int32_t next = 0;
  return ++next;
}

// Depth first, each parent before its children; DestroyGameObject runs its callbacks in this
// order.
void CollectTree(GameObject& root, std::vector<GameObject*>& out) {
  out.push_back(&root);
  const Transform& t = root.GetTransform();
  for (std::size_t i = 0; i < t.ChildCount(); ++i) CollectTree(t.GetChild(i).GetGameObject(), out);
}

// Keeps the order of the remaining items, which sibling indexes depend on. A value that is not
// listed is ignored.
template <class T>
void EraseValue(std::vector<T*>& items, T* value) {
  auto it = std::find(items.begin(), items.end(), value);
  if (it != items.end()) items.erase(it);
}

}  // namespace

World& World::Get() {
  static World world;
  return world;
}

// Reports what a script callback throws, so the calling pass goes on with the next script and its
// bookkeeping still completes. Routine bodies do not come through here; Finish reports their
// errors.
template <class F>
void World::Call(ScriptBehaviour& script, F&& callback) {
  try {
    callback();
  } catch (...) {
    ReportException(std::current_exception(), &script);
  }
}

// A null context, as used for scene builders and load handlers, leaves the reference empty.
void World::ReportException(std::exception_ptr error, Object* context) {
  ObjectRef ref;
  if (context) ref = context->weak_from_this();
  Debug::LogException(error, ref);
}

// ---------------------------------------------------------------------------------------
// Objects and components

World::World() {
  // The descriptors of the engine's own objects, with what the compiler knows of them:
  // references to them are read and stored through the descriptors.
  (void)System::Type::Of<GameObject>();
  (void)System::Type::Of<Transform>();
}

GameObject& World::CreateGameObject(std::string name) { return NewObject(std::move(name), &CreationScene(), nullptr, true); }

GameObject& World::CreateDetached(std::string name, Transform* parent, bool activeSelf) {
  return NewObject(std::move(name), nullptr, parent, activeSelf);
}

// Builds the object with its transform as the first component; components_ owns it and transform_
// is a plain pointer to it. The object then goes under `parent` and takes over its scene, or
// becomes a root of `rootOf`, or stays outside the scenes with handle 0. A parent wins if both are
// given. A child is listed only in its parent's children_, not among the scene's roots.
GameObject& World::NewObject(std::string name, SceneRecord* rootOf, Transform* parent, bool activeSelf) {
  auto obj = std::make_shared<GameObject>(GameObject::Key{}, name);
  auto transform = std::make_shared<Transform>();
  transform->gameObject_ = obj.get();
  transform->SetName(std::move(name));
  obj->transform_ = transform.get();
  obj->components_.push_back(std::move(transform));
  obj->activeSelf_ = activeSelf;

  if (parent) {
    GameObject& parentObject = parent->GetGameObject();
    obj->sceneHandle_ = parentObject.sceneHandle_;
    obj->transform_->parent_ = parent;
    parent->children_.push_back(obj->transform_);
    obj->activeInHierarchy_ = activeSelf && parentObject.activeInHierarchy_;
  } else if (rootOf) {
    obj->sceneHandle_ = rootOf->handle;
    rootOf->roots.push_back(obj.get());
    obj->activeInHierarchy_ = activeSelf;
  } else {
    // Held outside every scene: never active in the hierarchy.
    obj->sceneHandle_ = 0;
    obj->activeInHierarchy_ = false;
  }
  Register(obj);
  return *obj;
}

// The slot is the object's index in objects_, so DestroyGameObject can empty the entry without
// searching. Compact rewrites it when entries move.
void World::Register(const std::shared_ptr<GameObject>& obj) {
  obj->registrySlot_ = objects_.size();
  objects_.push_back(obj);
}

// The owner, the name and the list entry come before Refresh, because Refresh may run Awake at
// once and Awake can already use them.
void World::Attach(GameObject& obj, const std::shared_ptr<Component>& component) {
  component->gameObject_ = &obj;
  component->SetName(obj.GetName());
  obj.components_.push_back(component);
  if (ScriptBehaviour* script = component->AsScript()) Refresh(*script);
}

// Brings a script's callbacks in line with its current state after a change of activity, enabling
// or attachment. Awake runs once, when the object is first active, even if the script is disabled;
// OnEnable and OnDisable then follow enabledState_. Each flag is set before its callback, so a
// callback that changes the state and comes back here does not run the same step twice.
void World::Refresh(ScriptBehaviour& script) {
  if (script.IsDestroyed() || script.destroying_) return;
  GameObject& obj = script.GetGameObject();
  if (obj.destroying_) return;
  // While a scene is being built the script is only noted, and FlushDeferred returns to it. Awake
  // can then find objects that the builder creates later.
  if (deferDepth_ > 0) {
    deferred_.push_back(std::static_pointer_cast<Component>(script.shared_from_this()));
    return;
  }
  if (obj.activeInHierarchy_ && !script.awoken_) {
    script.awoken_ = true;
    script.scriptSlot_ = scripts_.size();
    scripts_.push_back(&script);
    Call(script, [&] { script.Awake(); });
    // Awake may have destroyed the script or its object, and OnEnable must not follow then.
    if (script.IsDestroyed() || script.destroying_ || obj.destroying_) return;
  }
  const bool wanted = script.awoken_ && obj.activeInHierarchy_ && script.IsEnabled();
  if (wanted && !script.enabledState_) {
    script.enabledState_ = true;
    // startQueued_ prevents a second entry while the script waits, for example when it is disabled
    // and enabled again before RunStarts; started_ prevents one after Start has run.
    if (!script.started_ && !script.startQueued_) {
      script.startQueued_ = true;
      startQueue_.push_back(&script);
    }
    Call(script, [&] { script.OnEnable(); });
  } else if (!wanted && script.enabledState_) {
    script.enabledState_ = false;
    Call(script, [&] { script.OnDisable(); });
  }
}

// The list is moved out first because Refresh runs callbacks that may lead to new entries. Scripts
// freed meanwhile fail to lock and are skipped. A script noted twice does no harm: the second
// Refresh finds nothing to change.
void World::FlushDeferred() {
  if (deferDepth_ > 0 || deferred_.empty()) return;
  auto pending = std::move(deferred_);
  deferred_.clear();
  for (const auto& weak : pending) {
    if (auto component = weak.lock()) {
      if (ScriptBehaviour* script = component->AsScript()) Refresh(*script);
    }
  }
}

void World::EnabledChanged(Behaviour& behaviour) {
  if (ScriptBehaviour* script = behaviour.AsScript()) Refresh(*script);
}

void World::ActiveSelfChanged(GameObject& obj) { HierarchyChanged(obj); }

void World::HierarchyChanged(GameObject& root) {
  // Recompute the flags first, then run the callbacks, so callbacks see the final state.
  std::vector<GameObject*> changed;
  auto update = [&](auto& self, GameObject& obj, bool parentActive) -> void {
    const bool active = parentActive && obj.activeSelf_;
    // An unchanged flag ends the descent: what lies below depends only on this flag and on its own
    // activeSelf_ values, so it is already right. Switching off a parent therefore leaves an
    // inactive child and its subtree untouched, and their scripts get no callbacks.
    if (active == obj.activeInHierarchy_) return;
    obj.activeInHierarchy_ = active;
    changed.push_back(&obj);
    const Transform& t = obj.GetTransform();
    for (Transform* child : t.children_) self(self, child->GetGameObject(), active);
  };
  // A root is active in the hierarchy when it is in a scene (objects held outside the
  // scenes, prefabs, never are).
  const Transform* parent = root.GetTransform().parent_;
  update(update, root, parent ? parent->GetGameObject().activeInHierarchy_ : root.sceneHandle_ != 0);

  std::vector<ScriptBehaviour*> scripts;
  for (GameObject* obj : changed) {
    if (obj->IsDestroyed()) continue;
    scripts.clear();
    // Copied out before any callback runs, because callbacks may add or remove components and so
    // change components_ during the walk.
    for (const auto& c : obj->components_) {
      if (ScriptBehaviour* s = c->AsScript()) scripts.push_back(s);
    }
    for (ScriptBehaviour* s : scripts) {
      Refresh(*s);
      // Deactivation stops the object's routines.
      if (!obj->activeInHierarchy_ && !s->IsDestroyed()) StopAllRoutines(*s);
    }
  }
}

// Moves a transform under `parent`, or to the root list of its current scene when `parent` is
// null. The links on both sides and the scene of the subtree are settled before HierarchyChanged
// runs any callbacks, so scripts see the finished hierarchy.
void World::SetParent(Transform& child, Transform* parent, bool worldPositionStays) {
  GameObject& obj = child.GetGameObject();
  if (obj.IsDestroyed() || obj.destroying_) return;
  if (parent && (parent->IsDestroyed() || parent->GetGameObject().destroying_)) {
    Debug::LogError(System::Format("Cannot set the parent of '{0}': the new parent is destroyed.", obj.GetName()));
    return;
  }
  if (parent == child.parent_) return;
  // A cycle would make the recursive walks, such as CollectTree and SetSceneOfTree, run without
  // end.
  if (parent && parent->IsChildOf(child)) {
    Debug::LogError(System::Format("Cannot set the parent of '{0}' to '{1}': it would become its own ancestor.",
                                   obj.GetName(), parent->GetGameObject().GetName()));
    return;
  }
  // Read before the links change, since these world values depend on the old parent.
  const Vector3 position = child.Position();
  const Quaternion rotation = child.Rotation();
  const Vector3 scale = child.LossyScale();

  if (child.parent_) {
    EraseValue(child.parent_->children_, &child);
  } else {
    RemoveRoot(obj);
  }
  child.parent_ = parent;
  if (parent) {
    parent->children_.push_back(&child);
    SetSceneOfTree(obj, parent->GetGameObject().sceneHandle_);
  } else if (SceneRecord* scene = FindSceneRecord(obj.sceneHandle_)) {
    scene->roots.push_back(&obj);
  }

  if (worldPositionStays) {
    child.SetPosition(position);
    child.SetRotation(rotation);
    const Vector3 parentScale = parent ? parent->LossyScale() : Vector3::One();
    // A parent scale of 0 cannot be divided out, so that axis becomes 0 instead of infinite or
    // NaN. Otherwise a world scale of 6 under a parent scale of 2 gives a local scale of 3.
    auto divide = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    child.localScale_ = {divide(scale.x, parentScale.x), divide(scale.y, parentScale.y), divide(scale.z, parentScale.z)};
  }
  HierarchyChanged(obj);
}

// Children count within their parent, roots within their scene. A root held outside the scenes has
// no list and gives 0.
std::size_t World::SiblingIndex(const Transform& transform) const {
  if (const Transform* parent = transform.parent_) {
    const auto& list = parent->children_;
    return static_cast<std::size_t>(std::find(list.begin(), list.end(), &transform) - list.begin());
  }
  const GameObject& obj = transform.GetGameObject();
  if (const SceneRecord* scene = FindScene(obj.sceneHandle_)) {
    auto it = std::find(scene->roots.begin(), scene->roots.end(), &obj);
    return static_cast<std::size_t>(it - scene->roots.begin());
  }
  return 0;
}

void World::RemoveRoot(GameObject& obj) {
  if (SceneRecord* scene = FindSceneRecord(obj.sceneHandle_)) EraseValue(scene->roots, &obj);
}

// Each object stores the handle itself, so the whole subtree is rewritten. Updating the root lists
// is left to the caller.
void World::SetSceneOfTree(GameObject& obj, std::int32_t handle) {
  obj.sceneHandle_ = handle;
  for (Transform* child : obj.GetTransform().children_) SetSceneOfTree(child->GetGameObject(), handle);
}

// Only queues the request; ProcessDestroys carries it out. The entry holds a weak reference, so
// asking twice does no harm: the second entry finds the object destroyed or gone. Delays run on
// scaled time, so 0.5 asked for at 10.0 s is due at 10.5 s. Zero and negative delays count as not
// delayed.
void World::Destroy(Object* obj, float delaySeconds) {
  if (!obj || obj->IsDestroyed()) return;
  const bool delayed = delaySeconds > 0.0f;
  pendingDestroys_.push_back(
      PendingDestroy{obj->weak_from_this(), Time::ScaledTimeAsDouble() + (delayed ? delaySeconds : 0.0), delayed});
}

// The callbacks run before this returns, but game objects and components stay allocated in
// graveyard_, so a script that destroys itself in Update can still return from that call.
void World::DestroyImmediate(Object* obj) {
  if (!obj || obj->IsDestroyed()) return;
  DestroyNow(*obj);
}

void World::DestroyNow(Object& obj) {
  if (auto* gameObject = dynamic_cast<GameObject*>(&obj)) {
    DestroyGameObject(*gameObject);
  } else if (auto* component = dynamic_cast<Component*>(&obj)) {
    DestroyComponent(*component);
  } else {
    // Other objects have no script callbacks and no entry in these lists, so the mark is enough.
    obj.MarkDestroyed();
  }
}

// Works in stages, each finished for the whole tree before the next begins: mark, run callbacks,
// unlink, retire. The hierarchy is therefore still linked while OnDisable and OnDestroy run.
void World::DestroyGameObject(GameObject& root) {
  if (root.IsDestroyed() || root.destroying_) return;
  std::vector<GameObject*> tree;
  CollectTree(root, tree);
  std::vector<ScriptBehaviour*> scripts;
  for (GameObject* obj : tree) {
    // Set on the whole tree before the first callback. A callback that destroys one of these
    // objects again then returns early, and Refresh leaves their scripts alone.
    obj->destroying_ = true;
    for (const auto& c : obj->components_) {
      if (ScriptBehaviour* s = c->AsScript()) scripts.push_back(s);
    }
  }
  // OnDisable for every enabled script of the tree (parents first), then the routines end,
  // then OnDestroy for every script that awoke.
  for (ScriptBehaviour* s : scripts) {
    // Checked for each script in turn, because an earlier callback may have destroyed this
    // component on its own.
    if (!s->IsDestroyed() && s->enabledState_) {
      s->enabledState_ = false;
      Call(*s, [&] { s->OnDisable(); });
    }
  }
  for (ScriptBehaviour* s : scripts) {
    if (!s->IsDestroyed()) StopAllRoutines(*s);
  }
  for (ScriptBehaviour* s : scripts) {
    if (!s->IsDestroyed() && s->awoken_) Call(*s, [&] { s->OnDestroy(); });
  }

  Transform& t = root.GetTransform();
  // Only the top of the tree is unlinked; the links inside it stay as they are, since all of its
  // objects go together.
  if (t.parent_) {
    EraseValue(t.parent_->children_, &t);
    t.parent_ = nullptr;
  } else {
    RemoveRoot(root);
  }
  for (GameObject* obj : tree) {
    for (const auto& c : obj->components_) {
      if (c->IsDestroyed()) continue;
      if (ScriptBehaviour* s = c->AsScript()) Unregister(*s);
      c->MarkDestroyed();
    }
    obj->MarkDestroyed();
    // The pointer moves to graveyard_ instead of being released, as code further up the stack may
    // still be using the object. The empty slot keeps the other objects' indexes valid until
    // Compact.
    auto& slot = objects_[obj->registrySlot_];
    graveyard_.push_back(std::move(slot));
    slot = nullptr;
    objectsDirty_ = true;
  }
}

// Takes one component through the same stages as DestroyGameObject. The transform is refused
// because transform_ and the parent links point to it for as long as the object exists.
void World::DestroyComponent(Component& component) {
  if (component.IsDestroyed() || component.destroying_) return;
  GameObject& obj = component.GetGameObject();
  if (&component == obj.transform_) {
    Debug::LogError(System::Format(
        "The transform of '{0}' cannot be destroyed on its own; destroy the object instead.", obj.GetName()));
    return;
  }
  component.destroying_ = true;
  if (ScriptBehaviour* s = component.AsScript()) {
    if (s->enabledState_) {
      s->enabledState_ = false;
      Call(*s, [&] { s->OnDisable(); });
    }
    StopAllRoutines(*s);
    if (s->awoken_) Call(*s, [&] { s->OnDestroy(); });
    Unregister(*s);
  }
  component.MarkDestroyed();
  // Looked up only now, since the callbacks above may have changed components_.
  auto it = std::find_if(obj.components_.begin(), obj.components_.end(),
                         [&](const std::shared_ptr<Component>& c) { return c.get() == &component; });
  if (it != obj.components_.end()) {
    graveyard_.push_back(std::move(*it));
    obj.components_.erase(it);
  }
}

// Entries become null instead of being erased, because a pass may be walking these lists right
// now. scriptSlot_ is assigned just before Awake, so it has a meaning only for scripts that awoke,
// and the comparison confirms that the slot still holds this one. Both start lists are searched,
// as RunStarts may be partway through startWork_.
void World::Unregister(ScriptBehaviour& script) {
  if (script.awoken_ && script.scriptSlot_ < scripts_.size() && scripts_[script.scriptSlot_] == &script) {
    scripts_[script.scriptSlot_] = nullptr;
    scriptsDirty_ = true;
  }
  if (script.startQueued_) {
    std::replace(startQueue_.begin(), startQueue_.end(), &script, static_cast<ScriptBehaviour*>(nullptr));
    std::replace(startWork_.begin(), startWork_.end(), &script, static_cast<ScriptBehaviour*>(nullptr));
    script.startQueued_ = false;
  }
}

// Accepts an object or one of its components and moves the object's tree to the kept-alive scene,
// which a single load does not unload. The activity stays the same, so no callbacks run.
void World::DontDestroyOnLoad(Object& target) {
  GameObject* obj = dynamic_cast<GameObject*>(&target);
  if (!obj) {
    if (auto* component = dynamic_cast<Component*>(&target)) obj = &component->GetGameObject();
  }
  if (!obj || obj->IsDestroyed() || obj->destroying_) return;
  if (obj->GetTransform().parent_) {
    Debug::LogWarning("DontDestroyOnLoad only works for root objects or components on root objects.");
    return;
  }
  // Prefabs are held outside the scenes and survive loads anyway.
  if (obj->sceneHandle_ == 0) return;
  SceneRecord& kept = KeptAliveScene();
  if (obj->sceneHandle_ == kept.handle) return;
  RemoveRoot(*obj);
  kept.roots.push_back(obj);
  SetSceneOfTree(*obj, kept.handle);
}

// ---------------------------------------------------------------------------------------
// Scenes

const World::SceneRecord* World::FindScene(std::int32_t handle) const {
  return const_cast<World*>(this)->FindSceneRecord(handle);
}

// Handle 0 means no scene. The kept-alive scene is checked separately because it is not in
// scenes_.
World::SceneRecord* World::FindSceneRecord(std::int32_t handle) {
  if (handle == 0) return nullptr;
  if (keptAlive_ && keptAlive_->handle == handle) return keptAlive_.get();
  for (auto& scene : scenes_) {
    if (scene->handle == handle) return scene.get();
  }
  return nullptr;
}

// Each record has its own allocation, so the returned reference stays valid when scenes_ grows.
// The new scene becomes active only if the current active handle names no scene any more. Setting
// `loaded` is left to the caller.
World::SceneRecord& World::NewScene(std::string name, std::int32_t buildIndex) {
  auto record = std::make_unique<SceneRecord>();
  record->handle = NextSceneHandle();
  record->name = std::move(name);
  record->buildIndex = buildIndex;
  SceneRecord& result = *record;
  scenes_.push_back(std::move(record));
  if (!FindSceneRecord(activeScene_)) activeScene_ = result.handle;
  return result;
}

// New roots go to the scene being built, else to the active one, else to an untitled scene made on
// demand, so objects can be created before any load.
World::SceneRecord& World::CreationScene() {
  if (SceneRecord* building = FindSceneRecord(buildScene_)) return *building;
  if (SceneRecord* active = FindSceneRecord(activeScene_)) return *active;
  SceneRecord& untitled = NewScene("Untitled", -1);
  untitled.loaded = true;
  return untitled;
}

// Made on first use and kept out of scenes_, so lookups by name or index and single loads pass it
// by.
World::SceneRecord& World::KeptAliveScene() {
  if (!keptAlive_) {
    keptAlive_ = std::make_unique<SceneRecord>();
    keptAlive_->handle = NextSceneHandle();
    keptAlive_->name = "DontDestroyOnLoad";
    keptAlive_->loaded = true;
  }
  return *keptAlive_;
}

// The result is the build index that RequestLoad takes; the first scene added gets 0.
std::int32_t World::AddToBuild(std::string name, SceneBuilder builder) {
  build_.push_back(BuildEntry{std::move(name), std::move(builder)});
  return static_cast<std::int32_t>(build_.size()) - 1;
}

// The first match wins if names repeat. No match gives -1, an index that ProcessSceneLoads skips.
std::int32_t World::BuildIndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < build_.size(); ++i) {
    if (build_[i].name == name) return static_cast<std::int32_t>(i);
  }
  return -1;
}

// The scene starts empty and counts as loaded at once, without raising the loaded event.
Scene World::CreateScene(const std::string& name) {
  for (const auto& scene : scenes_) {
    if (scene->name == name) {
      throw System::ArgumentException(System::Format("A scene named '{0}' is already loaded.", name));
    }
  }
  SceneRecord& scene = NewScene(name, -1);
  scene.loaded = true;
  return Scene(scene.handle);
}

// Refuses a scene that is still being built, because FinishLoad has not marked it loaded yet, and
// also the kept-alive scene.
bool World::SetActiveScene(Scene scene) {
  SceneRecord* record = FindSceneRecord(scene.Handle());
  if (!record || !record->loaded || record == keptAlive_.get()) return false;
  activeScene_ = record->handle;
  return true;
}

Scene World::SceneByName(std::string_view name) const {
  for (const auto& scene : scenes_) {
    if (scene->name == name) return Scene(scene->handle);
  }
  return Scene();
}

Scene World::SceneAt(std::int32_t index) const {
  if (index < 0 || index >= SceneCount()) {
    throw System::ArgumentOutOfRangeException("index");
  }
  return Scene(scenes_[static_cast<std::size_t>(index)]->handle);
}

// Queued because a single load destroys the objects of the other scenes, possibly the one whose
// code is asking. The index is checked later, in ProcessSceneLoads.
void World::RequestLoad(std::int32_t buildIndex, LoadSceneMode mode) {
  pendingLoads_.push_back(PendingLoad{buildIndex, mode});
}

void World::MoveToScene(GameObject& obj, Scene scene) {
  SceneRecord* target = FindSceneRecord(scene.Handle());
  if (!target || target == keptAlive_.get()) {
    Debug::LogError(System::Format("Cannot move '{0}' to a scene that is not loaded.", obj.GetName()));
    return;
  }
  if (obj.GetTransform().parent_) {
    Debug::LogError(System::Format("Only root objects can be moved to another scene; '{0}' has a parent.", obj.GetName()));
    return;
  }
  if (obj.IsDestroyed() || obj.sceneHandle_ == target->handle) return;
  // Read before SetSceneOfTree overwrites the handle. A move between two scenes does not change
  // the activity, so only an object from outside the scenes needs HierarchyChanged.
  const bool wasHeld = obj.sceneHandle_ == 0;
  RemoveRoot(obj);
  target->roots.push_back(&obj);
  SetSceneOfTree(obj, target->handle);
  // A prefab moved into a scene comes alive.
  if (wasHeld) HierarchyChanged(obj);
}

void World::DestroySceneObjects(SceneRecord& scene) {
  // Destruction may touch the root list; take one root at a time.
  while (!scene.roots.empty()) {
    GameObject* root = scene.roots.front();
    DestroyGameObject(*root);
    // DestroyGameObject returns early for a root that is already being destroyed and leaves it
    // listed. Without this removal the loop would meet the same root again and again.
    if (!scene.roots.empty() && scene.roots.front() == root) scene.roots.erase(scene.roots.begin());
  }
}

// Creates a scene and fills it from its builder; FinishLoad must follow to run the callbacks held
// back meanwhile. `buildIndex` must be in range, which ProcessSceneLoads ensures.
std::int32_t World::BeginLoad(std::int32_t buildIndex, LoadSceneMode mode) {
  // A copy, because the builder or a destroy callback may add to build_ and move its entries.
  const BuildEntry entry = build_[static_cast<std::size_t>(buildIndex)];
  SceneRecord& scene = NewScene(entry.name, buildIndex);
  const std::int32_t handle = scene.handle;
  if (mode == LoadSceneMode::Single) {
    activeScene_ = handle;
    // Unload every other scene; objects made by their OnDestroy land in the new scene.
    for (;;) {
      // Searched afresh on each round, since destroy callbacks may create further scenes; those
      // are unloaded as well.
      auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s->handle != handle; });
      if (it == scenes_.end()) break;
      SceneRecord* old = it->get();
      DestroySceneObjects(*old);
      auto pos = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == old; });
      if (pos != scenes_.end()) scenes_.erase(pos);
    }
  }
  const std::int32_t previousBuild = buildScene_;
  // While buildScene_ is set, CreateGameObject places its objects in this scene; while deferDepth_
  // is above 0, Refresh runs no callbacks. An exception from the builder is reported and the
  // objects made so far stay, so both values are restored in either case.
  buildScene_ = handle;
  ++deferDepth_;
  try {
    if (entry.builder) entry.builder(Scene(handle));
  } catch (...) {
    ReportException(std::current_exception(), nullptr);
  }
  --deferDepth_;
  buildScene_ = previousBuild;
  return handle;
}

// The order matters: the held-back Awake and OnEnable calls run while the scene still counts as
// not loaded, then it is marked loaded, and then the handlers are told.
void World::FinishLoad(std::int32_t handle, LoadSceneMode mode) {
  FlushDeferred();
  if (SceneRecord* scene = FindSceneRecord(handle)) scene->loaded = true;
  try {
    sceneLoaded_.Invoke(Scene(handle), mode);
  } catch (...) {
    ReportException(std::current_exception(), nullptr);
  }
}

void World::ProcessSceneLoads() {
  if (pendingLoads_.empty()) return;
  // Moved out first, so loads requested by callbacks during this pass wait for the next call.
  auto loads = std::move(pendingLoads_);
  pendingLoads_.clear();
  for (const PendingLoad& load : loads) {
    if (load.buildIndex < 0 || load.buildIndex >= BuildCount()) continue;
    const std::int32_t handle = BeginLoad(load.buildIndex, load.mode);
    FinishLoad(handle, load.mode);
  }
}

// ---------------------------------------------------------------------------------------
// Routines

Coroutine World::StartRoutine(ScriptBehaviour& owner, const Routine& routine) {
  if (owner.IsDestroyed() || owner.destroying_) return {};
  GameObject& obj = owner.GetGameObject();
  if (obj.IsDestroyed() || obj.destroying_) return {};
  if (!obj.activeInHierarchy_) {
    Debug::LogError(System::Format("Coroutine couldn't be started because the game object '{0}' is inactive.", obj.GetName()));
    return {};
  }
  const auto& state = routine.state_;
  if (!state) {
    Debug::LogError("StartCoroutine was given an empty routine.");
    return {};
  }
  if (state->started) {
    Debug::LogError("StartCoroutine was given a routine that was started before; a routine runs once.");
    return {};
  }
  // The routine is listed and counted before its first step, because that step may already stop it
  // or start others. Resume runs the body up to its first wait, so a routine without waits has
  // finished by the time the handle is returned.
  state->started = true;
  state->owner = &owner;
  state->slot = routines_.size();
  routines_.push_back(state);
  ++owner.routineCount_;
  Coroutine handle(state);
  Resume(state);
  return handle;
}

// The child gets the same owner as its parent, so StopAllRoutines on that owner ends both. The
// result is null if the child could not be started. AwaitRoutine makes the actual link between the
// two.
std::shared_ptr<Detail::RoutineState> World::StartNested(Detail::RoutineState& parent, const Routine& child) {
  if (!parent.owner) return nullptr;
  Coroutine handle = StartRoutine(*parent.owner, child);
  return handle.Lock();
}

// Runs a routine up to its next wait. The caller must hold a shared pointer of its own, since the
// body may empty the routine's slot. The old wait is cleared beforehand, as SetWait records the
// next one while the body runs. `executing` keeps the passes from resuming the routine a second
// time meanwhile.
void World::Resume(const std::shared_ptr<Detail::RoutineState>& keep) {
  Detail::RoutineState& state = *keep;
  state.executing = true;
  state.wait = Detail::RoutineWait::None;
  state.predicate = nullptr;
  state.frame.resume();
  state.executing = false;
  // StopRoutine cannot destroy a frame that is running, so a routine stopped during its own step
  // is cleaned up here.
  if (state.stopped) {
    DestroyFrame(state);
  } else if (state.frame.done()) {
    Finish(keep);
  }
}

// Ends a routine whose body is done or whose predicate threw: reports the error, frees the slot
// and the frame, then resumes the routines waiting for it. `finished` is set first, so a nested
// call returns at once.
void World::Finish(const std::shared_ptr<Detail::RoutineState>& keep) {
  Detail::RoutineState& state = *keep;
  if (state.finished || state.stopped) return;
  state.finished = true;
  if (state.error) {
    auto error = std::exchange(state.error, nullptr);
    ReportException(error, state.owner);
  }
  Unlist(state);
  DestroyFrame(state);
  // The waiters go on within this call, not in the next frame. The checks pass over those that
  // were freed, have stopped or now wait for something else.
  auto waiters = std::move(state.waiters);
  state.waiters.clear();
  for (const auto& weak : waiters) {
    auto waiter = weak.lock();
    if (waiter && waiter->IsRunning() && !waiter->executing && waiter->wait == Detail::RoutineWait::Routine) {
      Resume(waiter);
    }
  }
}

// Returns the list's pointer so that the caller can keep the state alive while it finishes its
// work; Finish may drop it because its own caller holds one. The comparison protects a slot that
// belongs to another routine, and the owner's count falls only when an entry was really removed.
std::shared_ptr<Detail::RoutineState> World::Unlist(Detail::RoutineState& state) {
  std::shared_ptr<Detail::RoutineState> keep;
  if (state.slot < routines_.size() && routines_[state.slot].get() == &state) {
    keep = std::move(routines_[state.slot]);
    routines_[state.slot] = nullptr;
    routinesDirty_ = true;
    if (state.owner && state.owner->routineCount_ > 0) --state.owner->routineCount_;
  }
  return keep;
}

// The handle is cleared before destroy(), which runs the destructors of the routine's locals. If
// one of them leads back here, the second call finds no frame.
void World::DestroyFrame(Detail::RoutineState& state) {
  if (!state.frame) return;
  auto frame = std::exchange(state.frame, nullptr);
  frame.destroy();
}

// Ends a routine without resuming those that wait for it. If the routine is in the middle of its
// own step, the frame is left for Resume to destroy.
void World::StopRoutine(ScriptBehaviour& owner, Detail::RoutineState* state) {
  if (!state || state->owner != &owner || !state->IsRunning()) return;
  state->stopped = true;
  auto keep = Unlist(*state);
  if (!state->executing) DestroyFrame(*state);
}

// The owner's count saves the walk when nothing runs and ends it early after the last one. The
// index stays valid because StopRoutine empties slots and does not erase them.
void World::StopAllRoutines(ScriptBehaviour& owner) {
  if (owner.routineCount_ == 0) return;
  for (std::size_t i = 0; i < routines_.size() && owner.routineCount_ > 0; ++i) {
    Detail::RoutineState* state = routines_[i].get();
    if (state && state->owner == &owner) StopRoutine(owner, state);
  }
}

// waitFrame makes ResumeRoutines pass over the wait for the rest of this frame, so a wait of 0
// seconds begun in frame 10 ends in frame 11 at the earliest. waitSerial numbers the waits for
// ResumeEndOfFrame. A scaled wait of 0.5 begun at 3.0 s gets the deadline 3.5.
void World::SetWait(Detail::RoutineState& state, Detail::RoutineWait wait, double seconds) {
  state.wait = wait;
  state.waitFrame = Time::FrameCount();
  state.waitSerial = ++waitSerial_;
  if (wait == Detail::RoutineWait::ScaledSeconds) {
    state.deadline = Time::ScaledTimeAsDouble() + seconds;
  } else if (wait == Detail::RoutineWait::RealtimeSeconds) {
    state.deadline = Time::RealtimeSinceStartupAsDouble() + seconds;
  }
}

// The predicate is not tested here; ResumeRoutines first asks it in a later frame.
void World::SetPredicateWait(Detail::RoutineState& state, Detail::RoutineWait wait, std::function<bool()> predicate) {
  SetWait(state, wait, 0.0);
  state.predicate = std::move(predicate);
}

// The target refers to its waiter weakly, so it does not keep a stopped one alive. The frame
// passes do not resume this kind of wait; Finish does so when the target ends.
void World::AwaitRoutine(Detail::RoutineState& waiter, const std::shared_ptr<Detail::RoutineState>& target) {
  SetWait(waiter, Detail::RoutineWait::Routine, 0.0);
  target->waiters.push_back(waiter.weak_from_this());
}

// Resumes routines whose wait for the next frame, a time or a predicate is over. End-of-frame and
// routine waits fall into the default case, as ResumeEndOfFrame and Finish deal with them.
void World::ResumeRoutines() {
  const std::int32_t frame = Time::FrameCount();
  const double scaled = Time::ScaledTimeAsDouble();
  // Routines started during this pass wait until the next frame (their wait frame is this one).
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Detail::RoutineState* state = routines_[i].get();
    if (!state || state->executing || state->waitFrame >= frame) continue;
    bool due = false;
    switch (state->wait) {
      case Detail::RoutineWait::NextFrame:
        due = true;
        break;
      case Detail::RoutineWait::ScaledSeconds:
        // The tolerance lets a deadline of 3.5 be met at 3.4999999995, so rounding in the summed
        // frame times does not cost an extra frame.
        due = scaled + TimeTolerance >= state->deadline;
        break;
      case Detail::RoutineWait::RealtimeSeconds:
        due = Time::RealtimeSinceStartupAsDouble() + TimeTolerance >= state->deadline;
        break;
      case Detail::RoutineWait::Until:
      case Detail::RoutineWait::While:
        try {
          const bool value = state->predicate ? state->predicate() : true;
          due = state->wait == Detail::RoutineWait::Until ? value : !value;
        } catch (...) {
          if (routines_[i].get() != state) break;
          // A predicate that throws ends its routine: Finish reports the error and resumes the
          // waiters.
          auto keep = routines_[i];
          state->error = std::current_exception();
          Finish(keep);
          continue;
        }
        break;
      default:
        break;
    }
    // The predicate may have stopped the routine.
    if (due && routines_[i].get() == state && state->IsRunning()) {
      // The copy keeps the state alive when the routine ends during Resume and its slot is
      // emptied.
      auto keep = routines_[i];
      Resume(keep);
    }
  }
}

void World::ResumeEndOfFrame() {
  // Resuming one routine can finish it and wake a waiter further down the list, which may then ask
  // for the end of the frame again. With a limit of 40 that new wait gets 41 and stays for the
  // next pass. waitFrame is not looked at, so a wait begun earlier in this frame ends in it.
  const std::uint64_t limit = waitSerial_;
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Detail::RoutineState* state = routines_[i].get();
    if (!state || state->executing || state->wait != Detail::RoutineWait::EndOfFrame || state->waitSerial > limit) {
      continue;
    }
    auto keep = routines_[i];
    Resume(keep);
  }
}

// ---------------------------------------------------------------------------------------
// Frame phases

void World::RunStarts() {
  // Repeats until nothing new is queued, so a script enabled by another one's Start also starts in
  // this call. The swap leaves callbacks an empty queue to append to while startWork_ is walked.
  while (!startQueue_.empty()) {
    startWork_.swap(startQueue_);
    for (std::size_t i = 0; i < startWork_.size(); ++i) {
      ScriptBehaviour* script = startWork_[i];
      if (!script) continue;
      startWork_[i] = nullptr;
      // Cleared even if the script is skipped below. One that was disabled before its Start leaves
      // the queue here, and Refresh queues it again when it is next enabled.
      script->startQueued_ = false;
      if (script->IsDestroyed() || !script->enabledState_ || script->started_) continue;
      script->started_ = true;
      Call(*script, [&] { script->Start(); });
    }
    startWork_.clear();
  }
}

void World::RunUpdates() {
  // Fixed up front, so scripts that awake during the pass wait for the next one. The loop indexes
  // scripts_ instead of keeping an iterator, because such an Awake may reallocate the list.
  const std::size_t count = scripts_.size();
  for (std::size_t i = 0; i < count; ++i) {
    ScriptBehaviour* script = scripts_[i];
    if (script && script->started_ && script->enabledState_) Call(*script, [&] { script->Update(); });
  }
}

void World::RunLateUpdates() {
  const std::size_t count = scripts_.size();
  for (std::size_t i = 0; i < count; ++i) {
    ScriptBehaviour* script = scripts_[i];
    // Tested anew instead of relying on the update pass: a script disabled or destroyed since then
    // gets no call.
    if (script && script->started_ && script->enabledState_) Call(*script, [&] { script->LateUpdate(); });
  }
}

void World::RunOnGUI() {
  const std::size_t count = scripts_.size();
  for (std::size_t i = 0; i < count; ++i) {
    ScriptBehaviour* script = scripts_[i];
    if (script && script->started_ && script->enabledState_) Call(*script, [&] { script->OnGUI(); });
  }
}

// Carries out the destructions that are due, then frees what graveyard_ holds. Call it only when
// no code on the stack still uses a destroyed object, so not from a script callback.
void World::ProcessDestroys() {
  if (!pendingDestroys_.empty()) {
    const double now = Time::ScaledTimeAsDouble();
    bool kept = false;
    // Destroy callbacks may ask for more destructions; those run in this pass too.
    for (std::size_t i = 0; i < pendingDestroys_.size(); ++i) {
      // Only delayed entries look at the clock; the others run in the next pass whatever the time
      // is.
      if (pendingDestroys_[i].delayed && now + TimeTolerance < pendingDestroys_[i].due) {
        kept = true;
        continue;
      }
      // Taken out of the entry before the callbacks run, as these may add requests and reallocate
      // the list. The emptied entry also counts as expired, so the clean-up below removes it along
      // with entries whose object is already gone.
      auto target = std::exchange(pendingDestroys_[i].target, {}).lock();
      if (target && !target->IsDestroyed()) DestroyNow(*target);
    }
    if (kept) {
      std::erase_if(pendingDestroys_, [](const PendingDestroy& p) { return p.target.expired(); });
    } else {
      pendingDestroys_.clear();
    }
  }
  graveyard_.clear();
}

// Removes the empty slots, keeps the order and rewrites the stored indexes: in [A, null, B], B
// moves from 2 to 1. Calling it during a walk over one of these lists would shift entries under
// the walk's index.
void World::Compact() {
  if (scriptsDirty_) {
    std::erase(scripts_, nullptr);
    for (std::size_t i = 0; i < scripts_.size(); ++i) scripts_[i]->scriptSlot_ = i;
    scriptsDirty_ = false;
  }
  if (routinesDirty_) {
    std::erase(routines_, nullptr);
    for (std::size_t i = 0; i < routines_.size(); ++i) routines_[i]->slot = i;
    routinesDirty_ = false;
  }
  if (objectsDirty_) {
    std::erase(objects_, nullptr);
    for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->registrySlot_ = i;
    objectsDirty_ = false;
  }
}

// ---------------------------------------------------------------------------------------
// Player notifications

void World::BroadcastScripts(bool activeOnly, void (*send)(ScriptBehaviour&, bool), bool value) {
  const std::size_t count = scripts_.size();
  for (std::size_t i = 0; i < count; ++i) {
    ScriptBehaviour* script = scripts_[i];
    if (!script || script->IsDestroyed()) continue;
    // Looks at the object's activity and not at the script's own state, so a disabled script on an
    // active object is told too.
    if (activeOnly && !script->GetGameObject().activeInHierarchy_) continue;
    Call(*script, [&] { send(*script, value); });
  }
}

void World::BroadcastPause(bool paused) {
  BroadcastScripts(true, [](ScriptBehaviour& s, bool v) { s.OnApplicationPause(v); }, paused);
}

void World::BroadcastFocus(bool focused) {
  BroadcastScripts(true, [](ScriptBehaviour& s, bool v) { s.OnApplicationFocus(v); }, focused);
}

// Inactive objects are included, as long as the script awoke, since scripts_ lists no others. The
// value is only there to fit the signature.
void World::BroadcastQuit() {
  BroadcastScripts(false, [](ScriptBehaviour& s, bool) { s.OnApplicationQuit(); }, false);
}

// Takes the world down with its callbacks, which Clear does not run. After the scenes and the
// kept-alive objects come those still registered, including prefabs held outside the scenes.
void World::DestroyEverything() {
  while (!scenes_.empty()) {
    DestroySceneObjects(*scenes_.front());
    // Scenes that callbacks create are appended, so the front is still the one just emptied.
    scenes_.erase(scenes_.begin());
  }
  if (keptAlive_) {
    DestroySceneObjects(*keptAlive_);
    keptAlive_.reset();
  }
  activeScene_ = 0;
  // Objects that callbacks made meanwhile.
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    // The size is read again on each step, so objects created by these callbacks are reached as
    // well.
    if (objects_[i]) DestroyGameObject(*objects_[i]);
  }
  scenes_.clear();
  keptAlive_.reset();
  activeScene_ = 0;
  pendingDestroys_.clear();
  graveyard_.clear();
  Compact();
}

// Empties the world without OnDisable or OnDestroy; only destructors run. Registrations go too:
// the build list, pending loads and the handlers of the loaded event.
void World::Clear() {
  // Routine frames first: their locals may refer to objects.
  auto routines = std::move(routines_);
  routines_.clear();
  for (auto& state : routines) {
    if (!state) continue;
    state->stopped = true;
    DestroyFrame(*state);
  }
  routines.clear();

  for (auto& obj : objects_) {
    if (!obj) continue;
    // Marked before anything is released, so code that runs from a destructor finds these objects
    // destroyed.
    for (auto& c : obj->components_) c->MarkDestroyed();
    obj->MarkDestroyed();
  }
  // Held in locals so that the objects outlive the lists with plain pointers to them, such as
  // scripts_ and the scenes' roots.
  auto objects = std::move(objects_);
  auto graveyard = std::move(graveyard_);
  objects_.clear();
  graveyard_.clear();
  scripts_.clear();
  startQueue_.clear();
  startWork_.clear();
  pendingDestroys_.clear();
  deferred_.clear();
  scenes_.clear();
  keptAlive_.reset();
  activeScene_ = 0;
  buildScene_ = 0;
  deferDepth_ = 0;
  build_.clear();
  pendingLoads_.clear();
  sceneLoaded_.Clear();
  objectsDirty_ = scriptsDirty_ = routinesDirty_ = false;
  // The objects' own destructors run last, against the empty world.
  objects.clear();
  graveyard.clear();
}

}  // namespace Engine
