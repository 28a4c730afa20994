#pragma once
// The engine's world: every live object and scene, the components taking part in frames,
// the routines, pending destructions and scene loads. Internal to the engine stand-in;
// code uses GameObject, SceneManager, Player and the rest, which forward here.
//
// Bookkeeping that the frame loop walks (components in awake order, routines in start
// order, objects in creation order) lives in vectors whose removed entries become null and
// are compacted at the end of each frame, so a frame allocates nothing on its steady path.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/Engine/Coroutine.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Quaternion.h"
#include "Platform/Engine/Vector3.h"
#include "Platform/Engine/Routine.h"
#include "Platform/Engine/RoutineState.h"
#include "Platform/Engine/Scene.h"
#include "Platform/Engine/SceneManager.h"

namespace Engine {

class Behaviour;
class Component;
class GameObject;
class Object;
class ScriptBehaviour;
class Transform;
struct InstantiateRequest;

class World {
 public:
  static World& Get();

  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Objects and components.
  GameObject& CreateGameObject(std::string name);
  // A new object as the last child of `parent` (in its scene, or held with it outside the
  // scenes), or a new root held outside every scene (a prefab) when `parent` is null.
  // Nothing wakes here; components added later follow the usual rules.
  GameObject& CreateDetached(std::string name, Transform* parent, bool activeSelf = true);
  // Copies a hierarchy (see GameObject.h): its root's copy, and the copy of
  // `request.counterpartOf` (an object or component of the hierarchy) when asked for.
  std::pair<GameObject*, Object*> Instantiate(GameObject& original, Transform* parent, const InstantiateRequest& request);
  // The live objects in creation order (null entries are destroyed ones).
  const std::vector<std::shared_ptr<GameObject>>& Objects() const { return objects_; }
  // Runs `work` with the wake-ups of new components held back until it returns (as a
  // scene builder has them), then wakes them in the order they were added.
  template <class F>
  void Deferred(F&& work);
  void Attach(GameObject& obj, const std::shared_ptr<Component>& component);
  void ActiveSelfChanged(GameObject& obj);
  void EnabledChanged(Behaviour& behaviour);
  void SetParent(Transform& child, Transform* parent, bool worldPositionStays);
  std::size_t SiblingIndex(const Transform& transform) const;
  void Destroy(Object* obj, float delaySeconds);
  void DestroyImmediate(Object* obj);
  void DontDestroyOnLoad(Object& target);

  // Scenes.
  struct SceneRecord {
    std::int32_t handle = 0;
    std::string name;
    std::int32_t buildIndex = -1;
    bool loaded = false;
    std::vector<GameObject*> roots;
  };
  const SceneRecord* FindScene(std::int32_t handle) const;
  std::int32_t AddToBuild(std::string name, SceneBuilder builder);
  std::int32_t BuildCount() const { return static_cast<std::int32_t>(build_.size()); }
  std::int32_t BuildIndexOf(std::string_view name) const;
  Scene CreateScene(const std::string& name);
  Scene ActiveScene() const { return Scene(activeScene_); }
  bool SetActiveScene(Scene scene);
  Scene SceneByName(std::string_view name) const;
  std::int32_t SceneCount() const { return static_cast<std::int32_t>(scenes_.size()); }
  Scene SceneAt(std::int32_t index) const;
  void RequestLoad(std::int32_t buildIndex, LoadSceneMode mode);
  void MoveToScene(GameObject& obj, Scene scene);
  System::Event<Scene, LoadSceneMode>& SceneLoaded() { return sceneLoaded_; }
  // A load in two halves (the boot runs the BeforeSceneLoad hooks between them): the
  // first unloads (single mode), makes the scene and runs its builder; the second wakes
  // the builder's objects and announces the load.
  std::int32_t BeginLoad(std::int32_t buildIndex, LoadSceneMode mode);
  void FinishLoad(std::int32_t handle, LoadSceneMode mode);

  // Routines.
  Coroutine StartRoutine(ScriptBehaviour& owner, const Routine& routine);
  std::shared_ptr<Detail::RoutineState> StartNested(Detail::RoutineState& parent, const Routine& child);
  void StopRoutine(ScriptBehaviour& owner, Detail::RoutineState* state);
  void StopAllRoutines(ScriptBehaviour& owner);
  void SetWait(Detail::RoutineState& state, Detail::RoutineWait wait, double seconds);
  void SetPredicateWait(Detail::RoutineState& state, Detail::RoutineWait wait, std::function<bool()> predicate);
  void AwaitRoutine(Detail::RoutineState& waiter, const std::shared_ptr<Detail::RoutineState>& target);

  // The frame's phases, in the player's order.
  void ProcessSceneLoads();
  void RunStarts();
  void RunUpdates();
  void ResumeRoutines();
  void RunLateUpdates();
  void RunOnGUI();
  void ResumeEndOfFrame();
  void ProcessDestroys();
  void Compact();

  // Player notifications.
  void BroadcastPause(bool paused);
  void BroadcastFocus(bool focused);
  void BroadcastQuit();
  // Destroys every object of every scene, kept-alive ones too (with callbacks).
  void DestroyEverything();
  // Drops everything without callbacks (the engine's reset).
  void Clear();

  // Writes an exception that left engine-called code to the console.
  static void ReportException(std::exception_ptr error, Object* context);

 private:
  World();

  struct BuildEntry {
    std::string name;
    SceneBuilder builder;
  };
  struct PendingLoad {
    std::int32_t buildIndex;
    LoadSceneMode mode;
  };
  struct PendingDestroy {
    ObjectRef target;
    double due;
    bool delayed;
  };

  SceneRecord* FindSceneRecord(std::int32_t handle);
  GameObject& NewObject(std::string name, SceneRecord* rootOf, Transform* parent, bool activeSelf);
  void Register(const std::shared_ptr<GameObject>& obj);
  SceneRecord& CreationScene();
  SceneRecord& NewScene(std::string name, std::int32_t buildIndex);
  SceneRecord& KeptAliveScene();
  void RemoveRoot(GameObject& obj);
  void SetSceneOfTree(GameObject& obj, std::int32_t handle);
  void DestroySceneObjects(SceneRecord& scene);

  // Brings a script's callbacks in line with its object and switch: Awake, OnEnable or
  // OnDisable as needed (deferred while a scene builder runs).
  void Refresh(ScriptBehaviour& script);
  void FlushDeferred();
  void HierarchyChanged(GameObject& obj);
  void DestroyNow(Object& obj);
  void DestroyGameObject(GameObject& obj);
  void DestroyComponent(Component& component);
  void Unregister(ScriptBehaviour& script);

  void Resume(const std::shared_ptr<Detail::RoutineState>& state);
  void Finish(const std::shared_ptr<Detail::RoutineState>& state);
  std::shared_ptr<Detail::RoutineState> Unlist(Detail::RoutineState& state);
  static void DestroyFrame(Detail::RoutineState& state);

  template <class F>
  static void Call(ScriptBehaviour& script, F&& callback);
  void BroadcastScripts(bool activeOnly, void (*send)(ScriptBehaviour&, bool), bool value);

  // Objects in creation order (null: destroyed, compacted at the end of the frame).
  std::vector<std::shared_ptr<GameObject>> objects_;
  // Awoken scripts in awake order (null: destroyed).
  std::vector<ScriptBehaviour*> scripts_;
  std::vector<ScriptBehaviour*> startQueue_;
  std::vector<ScriptBehaviour*> startWork_;
  std::vector<std::shared_ptr<Detail::RoutineState>> routines_;
  std::vector<PendingDestroy> pendingDestroys_;
  // Destroyed objects, kept until the end of the frame's destructions.
  std::vector<std::shared_ptr<Object>> graveyard_;
  bool objectsDirty_ = false;
  bool scriptsDirty_ = false;
  bool routinesDirty_ = false;
  std::uint64_t waitSerial_ = 0;

  // Scenes in load order; the kept-alive scene apart.
  std::vector<std::unique_ptr<SceneRecord>> scenes_;
  std::unique_ptr<SceneRecord> keptAlive_;
  std::int32_t activeScene_ = 0;
  std::int32_t buildScene_ = 0;
  std::int32_t deferDepth_ = 0;
  std::vector<std::weak_ptr<Component>> deferred_;
  std::vector<BuildEntry> build_;
  std::vector<PendingLoad> pendingLoads_;
  System::Event<Scene, LoadSceneMode> sceneLoaded_;
};

struct InstantiateRequest {
  // The copy's root: the original's local pose (under the parent, or at a scene root), its
  // world pose, or the given world position and rotation.
  enum class Placement { Local, World, Given } placement = Placement::Local;
  Vector3 position;
  Quaternion rotation;
  // An object or component of the original hierarchy whose copy the caller wants.
  const Object* counterpartOf = nullptr;
  // Without a parent: hold the copy outside the scenes (a prefab) instead of making it at
  // the root of the creation scene.
  bool held = false;
};

template <class F>
void World::Deferred(F&& work) {
  struct Scope {
    World& world;
    explicit Scope(World& w) : world(w) { ++world.deferDepth_; }
    ~Scope() { --world.deferDepth_; }
  };
  {
    Scope scope(*this);
    work();
  }
  FlushDeferred();
}

}  // namespace Engine
