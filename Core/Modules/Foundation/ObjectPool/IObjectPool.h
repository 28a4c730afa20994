#pragma once
// A pool of reusable elements: `Get()` hands out a waiting element or a new one,
// `Release(element)` takes it back for reuse.

#include <cstdint>

#include "Platform/Runtime/Object.h"

namespace Velmarin {

template <class T>
class IObjectPool : public virtual System::Object {
 public:
  ~IObjectPool() override = default;

  // The elements the pool created that still exist: handed out plus waiting.
  virtual std::int32_t Count() const = 0;
  // The elements handed out.
  virtual std::int32_t Active() const = 0;
  // The elements waiting for reuse.
  virtual std::int32_t Inactive() const = 0;
  // The most elements kept waiting; 0 means no limit.
  virtual std::uint32_t MaximumInactiveElements() const = 0;
  virtual void SetMaximumInactiveElements(std::uint32_t value) = 0;

  virtual T Get() = 0;
  virtual void Release(const T& element) = 0;
  // Destroys the waiting elements; elements handed out are not touched.
  virtual void Clear() = 0;
  // Creates elements until `size` are waiting.
  virtual void Populate(std::int32_t size) = 0;
};

}  // namespace Velmarin
