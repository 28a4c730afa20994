#pragma once
// A receiver of one event type of the advertisements event bus. A controller that implements
// it for an event type receives that event from the bus. The bus passes the same event
// instance every time.

#include "Platform/Runtime/Object.h"

namespace Velmarin::Advertisements {

template <class TEvent>
class IAdEventHandler : public virtual System::Object {
 public:
  ~IAdEventHandler() override = default;

  virtual void OnAdEvent(const TEvent& adEvent) = 0;
};

}  // namespace Velmarin::Advertisements
