#pragma once
// The widget kit's table of easing curves over t in [0, 1] (single precision). Each curve
// has its own operation, named as its enumeration value; `ApplyEasing` picks one by type
// and gives t itself for Linear and for any value outside 1 ... 30.
//
// With a = t - 1: the quadratic to quintic curves are the usual polynomials; the
// exponential ones have no special case at their ends (EaseInExpo(0) is 2^-10);
// the back curves overshoot with 1.70158 (2.5949094 in-out); the elastic ones are exactly 0
// at t = 0 and 1 at t = 1; the bounce curves are built from EaseOutBounce. Every in-out
// curve meets 0.5 at t = 0.5.

#include <cstdint>
#include <string_view>
#include <utility>

#include "Platform/Runtime/Boxed.h"

namespace Multitool {

enum class EasingType : std::int32_t {
  Linear = 0,
  EaseInQuad = 1,
  EaseOutQuad = 2,
  EaseInOutQuad = 3,
  EaseInCubic = 4,
  EaseOutCubic = 5,
  EaseInOutCubic = 6,
  EaseInQuart = 7,
  EaseOutQuart = 8,
  EaseInOutQuart = 9,
  EaseInQuint = 10,
  EaseOutQuint = 11,
  EaseInOutQuint = 12,
  EaseInSine = 13,
  EaseOutSine = 14,
  EaseInOutSine = 15,
  EaseInExpo = 16,
  EaseOutExpo = 17,
  EaseInOutExpo = 18,
  EaseInCirc = 19,
  EaseOutCirc = 20,
  EaseInOutCirc = 21,
  EaseInBack = 22,
  EaseOutBack = 23,
  EaseInOutBack = 24,
  EaseInElastic = 25,
  EaseOutElastic = 26,
  EaseInOutElastic = 27,
  EaseInBounce = 28,
  EaseOutBounce = 29,
  EaseInOutBounce = 30,
};

class Easings {
 public:
  Easings() = delete;

  static float ApplyEasing(float t, EasingType type);

  static float Linear(float t);
  static float EaseInQuad(float t);
  static float EaseOutQuad(float t);
  static float EaseInOutQuad(float t);
  static float EaseInCubic(float t);
  static float EaseOutCubic(float t);
  static float EaseInOutCubic(float t);
  static float EaseInQuart(float t);
  static float EaseOutQuart(float t);
  static float EaseInOutQuart(float t);
  static float EaseInQuint(float t);
  static float EaseOutQuint(float t);
  static float EaseInOutQuint(float t);
  static float EaseInSine(float t);
  static float EaseOutSine(float t);
  static float EaseInOutSine(float t);
  static float EaseInExpo(float t);
  static float EaseOutExpo(float t);
  static float EaseInOutExpo(float t);
  static float EaseInCirc(float t);
  static float EaseOutCirc(float t);
  static float EaseInOutCirc(float t);
  static float EaseInBack(float t);
  static float EaseOutBack(float t);
  static float EaseInOutBack(float t);
  static float EaseInElastic(float t);
  static float EaseOutElastic(float t);
  static float EaseInOutElastic(float t);
  static float EaseInBounce(float t);
  static float EaseOutBounce(float t);
  static float EaseInOutBounce(float t);
};

}  // namespace Multitool

template <>
struct System::EnumNames<Multitool::EasingType> {
  using E = Multitool::EasingType;
  static constexpr bool Flags = false;
  static constexpr std::pair<E, std::string_view> Values[] = {
      {E::Linear, "Linear"},
      {E::EaseInQuad, "EaseInQuad"},
      {E::EaseOutQuad, "EaseOutQuad"},
      {E::EaseInOutQuad, "EaseInOutQuad"},
      {E::EaseInCubic, "EaseInCubic"},
      {E::EaseOutCubic, "EaseOutCubic"},
      {E::EaseInOutCubic, "EaseInOutCubic"},
      {E::EaseInQuart, "EaseInQuart"},
      {E::EaseOutQuart, "EaseOutQuart"},
      {E::EaseInOutQuart, "EaseInOutQuart"},
      {E::EaseInQuint, "EaseInQuint"},
      {E::EaseOutQuint, "EaseOutQuint"},
      {E::EaseInOutQuint, "EaseInOutQuint"},
      {E::EaseInSine, "EaseInSine"},
      {E::EaseOutSine, "EaseOutSine"},
      {E::EaseInOutSine, "EaseInOutSine"},
      {E::EaseInExpo, "EaseInExpo"},
      {E::EaseOutExpo, "EaseOutExpo"},
      {E::EaseInOutExpo, "EaseInOutExpo"},
      {E::EaseInCirc, "EaseInCirc"},
      {E::EaseOutCirc, "EaseOutCirc"},
      {E::EaseInOutCirc, "EaseInOutCirc"},
      {E::EaseInBack, "EaseInBack"},
      {E::EaseOutBack, "EaseOutBack"},
      {E::EaseInOutBack, "EaseInOutBack"},
      {E::EaseInElastic, "EaseInElastic"},
      {E::EaseOutElastic, "EaseOutElastic"},
      {E::EaseInOutElastic, "EaseInOutElastic"},
      {E::EaseInBounce, "EaseInBounce"},
      {E::EaseOutBounce, "EaseOutBounce"},
      {E::EaseInOutBounce, "EaseInOutBounce"},
  };
};
