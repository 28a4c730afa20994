#pragma once
// The events of an ad unit's show cycle; T is the unit's result contract.

#include <memory>

#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::Advertisements {

template <class T>
class IAdStateChangeEvents : public virtual System::Object {
 public:
  ~IAdStateChangeEvents() override = default;

  virtual System::Event<>& Ready() = 0;
  virtual System::Event<>& PrepareFailed() = 0;
  virtual System::Event<>& WillShow() = 0;
  virtual System::Event<>& Showing() = 0;
  virtual System::Event<>& ShowFailed() = 0;
  virtual System::Event<>& Clicked() = 0;
  // Called with the result of the show.
  virtual System::Event<std::shared_ptr<T>>& Finished() = 0;
};

}  // namespace Velmarin::Advertisements
