#pragma once
// Engine objects: the base of everything the engine owns (scene objects, components,
// assets). Engine objects are held through weak handles (`ObjectRef`) that read as none
// once the object is destroyed or released.

#include <memory>
#include <string>

#include "Platform/Runtime/Object.h"

namespace Engine {

class Object : public virtual System::Object, public std::enable_shared_from_this<Object> {
 public:
  Object() = default;
  explicit Object(std::string name) : name_(std::move(name)) {}
  ~Object() override = default;

  const std::string& GetName() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // True once the engine destroyed the object; a destroyed object reads as none.
  bool IsDestroyed() const { return destroyed_; }
  void MarkDestroyed() { destroyed_ = true; }

  std::string ToString() const override { return name_; }

 private:
  std::string name_;
  bool destroyed_ = false;
};

using ObjectRef = std::weak_ptr<Object>;

// Whether the handle still names a live, not destroyed object.
inline bool IsAlive(const ObjectRef& ref) {
  auto obj = ref.lock();
  return obj && !obj->IsDestroyed();
}

}  // namespace Engine
