#pragma once
// On a scene component: one tunable number the Tester GUI's "Custom Params" page offers as
// a slider. `Range()` is the lowest (x) and the highest (y) value.

#include <string>

#include "Platform/Engine/Vector2.h"
#include "Platform/Runtime/Object.h"

namespace Engine {
class GameObject;
}

namespace Velmarin::TesterGUI {

class ICustomParameter : public virtual System::Object {
 public:
  ~ICustomParameter() override = default;
  virtual std::string ParameterName() const = 0;
  virtual float Value() const = 0;
  virtual void SetValue(float value) = 0;
  virtual ::Engine::Vector2 Range() const = 0;
  // The scene object the component belongs to.
  virtual ::Engine::GameObject& ParameterObject() const = 0;
};

}  // namespace Velmarin::TesterGUI
