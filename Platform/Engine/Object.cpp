/*
 * Forwards the static object calls to the one World, which does the actual work.
 */
#include "Platform/Engine/Object.h"

#include "Platform/Engine/World.h"

namespace Engine {

void Object::Destroy(Object* obj, float delaySeconds) { World::Get().Destroy(obj, delaySeconds); }

void Object::Destroy(const ObjectRef& obj, float delaySeconds) {
  // The locked pointer keeps the target alive during the call; an expired handle does nothing.
  if (auto target = obj.lock()) World::Get().Destroy(target.get(), delaySeconds);
}

void Object::DestroyImmediate(Object* obj) { World::Get().DestroyImmediate(obj); }

void Object::DontDestroyOnLoad(Object& target) { World::Get().DontDestroyOnLoad(target); }

}  // namespace Engine
