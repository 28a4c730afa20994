#pragma once
// A pool of components of type T on one scene object (`SceneObject()`): new elements are
// added to it (AddComponent, so they wake as components do), destroyed ones are removed
// (Object::Destroy, at the end of the frame). It keeps them through an inner ObjectPool.
//
//   Velmarin::ComponentObjectPool<Engine::AudioSource> voices(audioHost);
//   Engine::Ref<Engine::AudioSource> voice = voices.Get();
//   voices.Release(voice);
//
// Once the scene object is gone, a new element is none, with an error line. Main thread only.

#include <cstdint>

#include "Core/Modules/EngineToolkit/ObjectPool/EnginePoolElements.h"
#include "Core/Modules/Foundation/ObjectPool/IObjectPool.h"
#include "Core/Modules/Foundation/ObjectPool/ObjectPool.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Runtime/Format.h"
#include "Platform/Runtime/Type.h"

namespace Velmarin {

template <class T>
class ComponentObjectPool : public IObjectPool<::Engine::Ref<T>> {
  static_assert(std::is_base_of_v<::Engine::Component, T>, "a component pool holds components");

 public:
  using Element = ::Engine::Ref<T>;

  explicit ComponentObjectPool(::Engine::GameObject& sceneObject)
      : sceneObject_(sceneObject),
        pool_([this] { return AddOne(); },
              [](const Element& component) {
                if (T* c = component.Get()) ::Engine::Object::Destroy(*c);
              }) {}
  // The inner pool's functions know this pool.
  ComponentObjectPool(const ComponentObjectPool&) = delete;
  ComponentObjectPool& operator=(const ComponentObjectPool&) = delete;
  ~ComponentObjectPool() override = default;

  // The object the components live on; nullptr once it is destroyed.
  ::Engine::GameObject* SceneObject() const { return sceneObject_.Get(); }

  std::int32_t Count() const override { return pool_.Count(); }
  std::int32_t Active() const override { return pool_.Active(); }
  std::int32_t Inactive() const override { return pool_.Inactive(); }
  std::uint32_t MaximumInactiveElements() const override { return pool_.MaximumInactiveElements(); }
  void SetMaximumInactiveElements(std::uint32_t value) override { pool_.SetMaximumInactiveElements(value); }
  Element Get() override { return pool_.Get(); }
  void Release(const Element& element) override { pool_.Release(element); }
  void Clear() override { pool_.Clear(); }
  void Populate(std::int32_t size) override { pool_.Populate(size); }

 private:
  Element AddOne() {
    ::Engine::GameObject* host = sceneObject_.Get();
    if (!host) {
      ::Engine::Debug::LogError(System::Format("ComponentObjectPool<{0}>: the scene object is gone; the new element is none.",
                                               System::Type::Of<T>().FullName()));
      return {};
    }
    return Element(host->AddComponent<T>());
  }

  ::Engine::Ref<::Engine::GameObject> sceneObject_;
  ObjectPool<Element> pool_;
};

}  // namespace Velmarin
