#pragma once
// One state of the state-machine module.

#include <memory>
#include <string>

#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::States {

class IState : public virtual System::Object {
 public:
  ~IState() override = default;

  virtual std::string Identifier() const = 0;
  // Raised with the state itself when it was exited.
  virtual System::Event<std::shared_ptr<IState>>& Exited() = 0;
};

}  // namespace Velmarin::States
