#pragma once
// The engine's range marker of a number field (C# [Range(min, max)]): the inspector's slider
// for the field goes from `min` to `max` instead of 0 to 1.
//
//   f.Public("speed", &Turret::speed).With<Engine::RangeAttribute>(0.0f, 10.0f);

#include "Platform/Runtime/Attribute.h"

namespace Engine {

class RangeAttribute : public System::Attribute {
 public:
  RangeAttribute(float minimum, float maximum) : min(minimum), max(maximum) {}
  ~RangeAttribute() override = default;

  float min;
  float max;
};

}  // namespace Engine
