#pragma once
// Engine objects as pool elements: pools of scene objects and components hand out
// `Engine::Ref<T>` handles, which read as none once the object is destroyed, so the pools
// drop elements that were destroyed while they waited (see BaseObjectPool).

#include "Core/Modules/Foundation/ObjectPool/BaseObjectPool.h"
#include "Platform/Engine/Ref.h"

namespace Velmarin::Detail {

template <class U>
struct PoolElementTraits<::Engine::Ref<U>> {
  static bool IsDestroyed(const ::Engine::Ref<U>& element) { return !element; }
};

}  // namespace Velmarin::Detail
