#pragma once
// A pool of plain objects made and destroyed by functions the owner gives.
//
//   ObjectPool<std::shared_ptr<Bullet>> pool(
//       [] { return std::make_shared<Bullet>(); }, nullptr, [](auto& b) { b->Reset(); }, 16);
//
// Without a creator, an element of a std::shared_ptr<U> pool is std::make_shared<U>() and
// any other element is T{}. The destructor runs when the pool destroys an element, the
// resetter when an element comes back. With an initial size the pool is populated at once.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "Core/Modules/Foundation/ObjectPool/BaseObjectPool.h"

namespace Velmarin {

template <class T>
class ObjectPool : public BaseObjectPool<T> {
 public:
  using Creator = std::function<T()>;
  using Action = std::function<void(const T&)>;

  ObjectPool(Creator elementCreator, Action elementDestructor)
      : elementCreator_(std::move(elementCreator)), elementDestructor_(std::move(elementDestructor)) {}
  ObjectPool(Creator elementCreator, Action elementDestructor, std::int32_t initialSize)
      : ObjectPool(std::move(elementCreator), std::move(elementDestructor)) {
    this->Populate(initialSize);
  }
  ObjectPool(Creator elementCreator, Action elementDestructor, Action elementResetter)
      : elementCreator_(std::move(elementCreator)),
        elementDestructor_(std::move(elementDestructor)),
        elementResetter_(std::move(elementResetter)) {}
  ObjectPool(Creator elementCreator, Action elementDestructor, Action elementResetter, std::int32_t initialSize)
      : ObjectPool(std::move(elementCreator), std::move(elementDestructor), std::move(elementResetter)) {
    this->Populate(initialSize);
  }
  ~ObjectPool() override = default;

 protected:
  T CreateElement() override {
    if (elementCreator_) return elementCreator_();
    if constexpr (Detail::IsSharedPointer<T>::value) {
      return std::make_shared<typename T::element_type>();
    } else {
      return T{};
    }
  }
  void DestroyElement(const T& element) override {
    if (elementDestructor_) elementDestructor_(element);
  }
  void OnObjectReturned(const T& element) override {
    if (elementResetter_) elementResetter_(element);
  }

 private:
  Creator elementCreator_;
  Action elementDestructor_;
  Action elementResetter_;
};

}  // namespace Velmarin
