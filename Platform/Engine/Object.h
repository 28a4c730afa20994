#pragma once
// Engine objects: the base of everything the engine owns (scene objects, components,
// assets). Engine objects are held through weak handles (`ObjectRef`, or the typed
// `Ref<T>` of "Platform/Engine/Ref.h") that read as none once the object is destroyed or
// released.
//
// Destruction goes through the engine: `Destroy(obj)` takes effect at the end of the
// current frame, `Destroy(obj, seconds)` that many seconds of game time later, and
// `DestroyImmediate(obj)` at once. A destroyed object's memory is kept until the end of the
// frame, so pointers that lookups handed out during a frame never dangle within it; hold
// objects across frames only through handles.
//
// `Instantiate(original, ...)` copies a scene object with its children (or the object of a
// component, returning the copy's matching component); the rules are in GameObject.h, next
// to the definitions. `FindObjectOfType<T>()` finds a component of type T on an object that
// is active in a scene (creation order, components in order).

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Engine/Quaternion.h"
#include "Platform/Engine/Vector3.h"
#include "Platform/Runtime/Object.h"

namespace Engine {

class Object;
class Transform;
using ObjectRef = std::weak_ptr<Object>;

namespace Detail {
inline std::atomic<std::int32_t>& InstanceIdCounter() {
  static std::atomic<std::int32_t> counter{0};
  return counter;
}
}  // namespace Detail

class Object : public virtual System::Object, public std::enable_shared_from_this<Object> {
 public:
  Object() : instanceId_(NextInstanceId()) {}
  explicit Object(std::string name) : name_(std::move(name)), instanceId_(NextInstanceId()) {}
  ~Object() override = default;
  // A copy is a new object: same name, its own instance id, not destroyed.
  Object(const Object& other)
      : System::Object(other), std::enable_shared_from_this<Object>(other), name_(other.name_),
        instanceId_(NextInstanceId()) {}
  Object& operator=(const Object& other) {
    name_ = other.name_;
    return *this;
  }

  const std::string& GetName() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // A number unique among the objects made since the engine last reset.
  std::int32_t GetInstanceID() const { return instanceId_; }

  // True once the engine destroyed the object; a destroyed object reads as none.
  bool IsDestroyed() const { return destroyed_; }
  void MarkDestroyed() { destroyed_ = true; }

  std::string ToString() const override { return name_; }

  // Destroys a scene object (with its children and components), a component, or another
  // engine object at the end of the frame, or `delaySeconds` of game time later. An absent
  // or already destroyed object is ignored.
  static void Destroy(Object* obj, float delaySeconds = 0.0f);
  static void Destroy(Object& obj, float delaySeconds = 0.0f) { Destroy(&obj, delaySeconds); }
  static void Destroy(const ObjectRef& obj, float delaySeconds = 0.0f);
  // Destroys at once: the disable and destroy callbacks run before this returns.
  static void DestroyImmediate(Object* obj);
  static void DestroyImmediate(Object& obj) { DestroyImmediate(&obj); }
  // Keeps a root scene object (or the object of a component) alive across scene loads by
  // moving it to the engine's "DontDestroyOnLoad" scene. Other objects only get a warning.
  static void DontDestroyOnLoad(Object& target);

  // The weak handle of this object (none when it is not owned by the engine).
  ObjectRef Handle() { return weak_from_this(); }

  // Copies of a scene object (GameObject) or of a component's object (see GameObject.h):
  // - at the original's own local placement, at the root of the active scene;
  // - under `parent`, keeping the original's local placement (or, with
  //   `instantiateInWorldSpace`, its world placement);
  // - at a world position and rotation, at the root or under `parent`.
  template <class T>
  static T& Instantiate(T& original);
  template <class T>
  static T& Instantiate(T& original, Transform* parent, bool instantiateInWorldSpace = false);
  template <class T>
  static T& Instantiate(T& original, Vector3 position, Quaternion rotation);
  template <class T>
  static T& Instantiate(T& original, Vector3 position, Quaternion rotation, Transform* parent);

  // The first component of type T on an object active in a scene (with `includeInactive`
  // also on inactive ones; never on prefabs, which are held outside the scenes), in the
  // order the objects were made and their components added; nullptr for none.
  template <class T>
  static T* FindObjectOfType(bool includeInactive = false);
  template <class T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

  // Restarts the instance numbering (the engine's reset).
  static void ResetInstanceIds() { Detail::InstanceIdCounter().store(0, std::memory_order_relaxed); }

 protected:
  // Assets made by content files (clips, sprites) name their `name` field after it.
  std::string name_;

 private:
  static std::int32_t NextInstanceId() {
    return Detail::InstanceIdCounter().fetch_add(1, std::memory_order_relaxed) + 1;
  }

  std::int32_t instanceId_;
  bool destroyed_ = false;
};

// Whether the handle still names a live, not destroyed object.
inline bool IsAlive(const ObjectRef& ref) {
  auto obj = ref.lock();
  return obj && !obj->IsDestroyed();
}

}  // namespace Engine
