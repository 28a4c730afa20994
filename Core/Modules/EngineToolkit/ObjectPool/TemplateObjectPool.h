#pragma once
// Pools of copies of one template scene object.
//
//   Velmarin::TemplateObjectPool<> coins("Prefabs/Coin", &coinLayer);    // Ref<GameObject>
//   Engine::Ref<Engine::GameObject> coin = coins.Get();
//   coins.Release(coin);
//   Velmarin::TemplateObjectPool<Bullet> bullets(bulletTemplate);        // Ref<Bullet>
//
// - The template is a scene object or prefab, or the prefab file at a resource path
//   (Resources::Load<GameObject>); a missing resource is the argument error "Resource Load
//   Exception. The resource under {0} can't be found!" raised through Exceptions::Throw.
// - `TemplateObjectPool<T>` for a component type T hands out the T of each copy; a missing
//   template, or one without a T, is an argument error raised through Exceptions::Throw.
// - A new element is a copy of the template (Object::Instantiate) moved under `parent`
//   when there is one, keeping its world pose; with `applyScale` it then takes the
//   template's local scale. `objectCreated` is raised for it.
// - Taking and returning raise `objectTaken` and `objectReturned`; destroying raises
//   `willDestroyObject`, then the copy is destroyed (at the end of the frame).
// - Without a template (missing, refused or destroyed since) a new element is none, with an
//   error line.
// Main thread only, like the objects.

#include <string>
#include <string_view>
#include <type_traits>

#include "Core/Modules/EngineToolkit/ObjectPool/EnginePoolElements.h"
#include "Core/Modules/Foundation/Diagnostics/Exceptions.h"
#include "Core/Modules/Foundation/ObjectPool/BaseObjectPool.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/Resources.h"
#include "Platform/Engine/Transform.h"
#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Format.h"
#include "Platform/Runtime/Type.h"

namespace Velmarin {

template <class T = ::Engine::GameObject>
class TemplateObjectPool : public BaseObjectPool<::Engine::Ref<T>> {
  static_assert(std::is_same_v<T, ::Engine::GameObject> || std::is_base_of_v<::Engine::Component, T>,
                "a template pool hands out scene objects or components");

 public:
  using Element = ::Engine::Ref<T>;

  explicit TemplateObjectPool(::Engine::GameObject* templateObject, ::Engine::Transform* parent = nullptr,
                              bool applyScale = false)
      : parent_(parent), applyScale_(applyScale) {
    SetTemplate(templateObject);
  }
  explicit TemplateObjectPool(std::string_view resourcePath, ::Engine::Transform* parent = nullptr, bool applyScale = false)
      : parent_(parent), applyScale_(applyScale) {
    ::Engine::GameObject* loaded = ::Engine::Resources::Load<::Engine::GameObject>(resourcePath);
    if (!loaded) {
      Exceptions::Throw(System::ArgumentException(
          System::Format("Resource Load Exception. The resource under {0} can't be found!", std::string(resourcePath))));
      return;
    }
    SetTemplate(loaded);
  }
  TemplateObjectPool(const TemplateObjectPool&) = delete;
  TemplateObjectPool& operator=(const TemplateObjectPool&) = delete;
  ~TemplateObjectPool() override = default;

  // Raised with the element concerned (optional: nothing happens without handlers).
  System::Event<const Element&> objectCreated;
  System::Event<const Element&> willDestroyObject;
  System::Event<const Element&> objectTaken;
  System::Event<const Element&> objectReturned;

  // The template, or nullptr when there is none (any more).
  ::Engine::GameObject* Template() const { return template_.Get(); }
  ::Engine::Transform* Parent() const { return parent_.Get(); }
  bool ApplyScale() const { return applyScale_; }

 protected:
  Element CreateElement() override {
    ::Engine::GameObject* source = template_.Get();
    if (!source) {
      ::Engine::Debug::LogError(System::Format("TemplateObjectPool<{0}>: there is no template; the new element is none.",
                                               System::Type::Of<T>().FullName()));
      return {};
    }
    ::Engine::GameObject& instance = ::Engine::Object::Instantiate(*source);
    ::Engine::Transform& transform = instance.GetTransform();
    if (::Engine::Transform* parent = parent_.Get()) transform.SetParent(parent);
    if (applyScale_) transform.SetLocalScale(source->GetTransform().LocalScale());
    Element element;
    if constexpr (std::is_same_v<T, ::Engine::GameObject>) {
      element = instance;
    } else {
      element = instance.GetComponent<T>();
    }
    objectCreated.Invoke(element);
    return element;
  }

  void DestroyElement(const Element& element) override {
    willDestroyObject.Invoke(element);
    if (T* object = element.Get()) {
      if constexpr (std::is_same_v<T, ::Engine::GameObject>) {
        ::Engine::Object::Destroy(*object);
      } else {
        ::Engine::Object::Destroy(object->GetGameObject());
      }
    }
  }

  void OnObjectTaken(const Element& element) override { objectTaken.Invoke(element); }
  void OnObjectReturned(const Element& element) override { objectReturned.Invoke(element); }

 private:
  void SetTemplate(::Engine::GameObject* templateObject) {
    if constexpr (!std::is_same_v<T, ::Engine::GameObject>) {
      const std::string type = System::Type::Of<T>().FullName();
      if (!templateObject || templateObject->IsDestroyed()) {
        Exceptions::Throw(System::ArgumentException(
            System::Format("The template of a pool of {0} is missing.", type), "template"));
        return;
      }
      if (!templateObject->GetComponent<T>()) {
        Exceptions::Throw(System::ArgumentException(
            System::Format("The template '{0}' has no {1} component.", templateObject->GetName(), type), "template"));
        return;
      }
    }
    template_ = templateObject;
  }

  ::Engine::Ref<::Engine::GameObject> template_;
  ::Engine::Ref<::Engine::Transform> parent_;
  bool applyScale_ = false;
};

}  // namespace Velmarin
