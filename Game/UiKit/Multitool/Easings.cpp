/*
 * Computes easing curves as pure functions of t: ApplyEasing maps a type to its function, and each
 * function can also be called directly. No state is kept and t is not clamped, so a t outside [0,
 * 1] gets whatever the formula yields, which for the circular curves can be NaN from a negative
 * square root. The in-out curves other than the sine switch formula at t = 0.5, and the other two
 * bounces are derived from EaseOutBounce.
 */
#include "Game/UiKit/Multitool/Easings.h"

#include <cmath>

namespace Multitool {

namespace {
constexpr float Pi = 3.14159265358979f;
}

float Easings::ApplyEasing(float t, EasingType type) {
  switch (type) {
    case EasingType::EaseInQuad: return EaseInQuad(t);
    case EasingType::EaseOutQuad: return EaseOutQuad(t);
    case EasingType::EaseInOutQuad: return EaseInOutQuad(t);
    case EasingType::EaseInCubic: return EaseInCubic(t);
    case EasingType::EaseOutCubic: return EaseOutCubic(t);
    case EasingType::EaseInOutCubic: return EaseInOutCubic(t);
    case EasingType::EaseInQuart: return EaseInQuart(t);
    case EasingType::EaseOutQuart: return EaseOutQuart(t);
    case EasingType::EaseInOutQuart: return EaseInOutQuart(t);
    case EasingType::EaseInQuint: return EaseInQuint(t);
    case EasingType::EaseOutQuint: return EaseOutQuint(t);
    case EasingType::EaseInOutQuint: return EaseInOutQuint(t);
    case EasingType::EaseInSine: return EaseInSine(t);
    case EasingType::EaseOutSine: return EaseOutSine(t);
    case EasingType::EaseInOutSine: return EaseInOutSine(t);
    case EasingType::EaseInExpo: return EaseInExpo(t);
    case EasingType::EaseOutExpo: return EaseOutExpo(t);
    case EasingType::EaseInOutExpo: return EaseInOutExpo(t);
    case EasingType::EaseInCirc: return EaseInCirc(t);
    case EasingType::EaseOutCirc: return EaseOutCirc(t);
    case EasingType::EaseInOutCirc: return EaseInOutCirc(t);
    case EasingType::EaseInBack: return EaseInBack(t);
    case EasingType::EaseOutBack: return EaseOutBack(t);
    case EasingType::EaseInOutBack: return EaseInOutBack(t);
    case EasingType::EaseInElastic: return EaseInElastic(t);
    case EasingType::EaseOutElastic: return EaseOutElastic(t);
    case EasingType::EaseInOutElastic: return EaseInOutElastic(t);
    case EasingType::EaseInBounce: return EaseInBounce(t);
    case EasingType::EaseOutBounce: return EaseOutBounce(t);
    case EasingType::EaseInOutBounce: return EaseInOutBounce(t);
    case EasingType::Linear:
    default:
      return t;
  }
}

float Easings::Linear(float t) { return t; }
float Easings::EaseInQuad(float t) { return t * t; }
// Equals 1 - (1 - t)^2, the mirror of EaseInQuad: t = 0.5 gives 0.75.
float Easings::EaseOutQuad(float t) { return t * (2.0f - t); }
// The halves mirror each other: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
float Easings::EaseInOutQuad(float t) { return t < 0.5f ? 2.0f * t * t : (4.0f - 2.0f * t) * t - 1.0f; }
float Easings::EaseInCubic(float t) { return t * t * t; }
float Easings::EaseOutCubic(float t) {
  const float a = t - 1.0f;
  // An odd power keeps the minus sign of a, so it is added to 1: t = 0.5 gives -0.125 + 1 = 0.875.
  return a * a * a + 1.0f;
}
float Easings::EaseInOutCubic(float t) {
  const float a = t - 1.0f;
  // The second half is 4a^3 + 1 in factored form: t = 0.75 gives 0.25 * -0.25 + 1 = 0.9375.
  return t < 0.5f ? 4.0f * t * t * t : (2.0f * t - 2.0f) * (2.0f * t - 2.0f) * a + 1.0f;
}
float Easings::EaseInQuart(float t) { return t * t * t * t; }
float Easings::EaseOutQuart(float t) {
  const float a = t - 1.0f;
  // An even power loses the sign of a, so here it is subtracted: t = 0.5 gives 1 - 0.0625 =
  // 0.9375.
  return 1.0f - a * a * a * a;
}
float Easings::EaseInOutQuart(float t) {
  const float a = t - 1.0f;
  // The factor 8 makes the halves join: 8 * 0.5^4 = 0.5.
  return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - 8.0f * a * a * a * a;
}
float Easings::EaseInQuint(float t) { return t * t * t * t * t; }
float Easings::EaseOutQuint(float t) {
  const float a = t - 1.0f;
  return a * a * a * a * a + 1.0f;
}
float Easings::EaseInOutQuint(float t) {
  const float a = t - 1.0f;
  // The factor is 16 for the fifth power, as 16 * 0.5^5 = 0.5.
  return t < 0.5f ? 16.0f * t * t * t * t * t : 16.0f * a * a * a * a * a + 1.0f;
}
float Easings::EaseInSine(float t) { return 1.0f - std::cos(t * Pi / 2.0f); }
float Easings::EaseOutSine(float t) { return std::sin(t * Pi / 2.0f); }
// The angle covers half a turn here, against a quarter turn in the two curves above, so one
// formula serves both halves.
float Easings::EaseInOutSine(float t) { return (1.0f - std::cos(Pi * t)) / 2.0f; }
float Easings::EaseInExpo(float t) { return std::pow(2.0f, 10.0f * (t - 1.0f)); }
// At t = 1 this gives 1 - 2^-10, about 0.999, so a caller that needs exactly 1 must set it itself.
float Easings::EaseOutExpo(float t) { return 1.0f - std::pow(2.0f, -10.0f * t); }
float Easings::EaseInOutExpo(float t) {
  return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, 10.0f - 20.0f * t)) / 2.0f;
}
float Easings::EaseInCirc(float t) { return 1.0f - std::sqrt(1.0f - t * t); }
float Easings::EaseOutCirc(float t) {
  const float a = t - 1.0f;
  return std::sqrt(1.0f - a * a);
}
float Easings::EaseInOutCirc(float t) {
  if (t < 0.5f) return (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f;
  // b falls from 1 at t = 0.5 to 0 at t = 1, which takes the result from 0.5 to 1.
  const float b = 2.0f - 2.0f * t;
  return (std::sqrt(1.0f - b * b) + 1.0f) / 2.0f;
}
// The coefficients differ by 1, so the curve ends at 1. It is negative until t is about 0.63: t =
// 0.5 gives about -0.088.
float Easings::EaseInBack(float t) { return t * t * (2.70158f * t - 1.70158f); }
float Easings::EaseOutBack(float t) {
  const float a = t - 1.0f;
  return a * a * (2.70158f * a + 1.70158f) + 1.0f;
}
float Easings::EaseInOutBack(float t) {
  const float u = 2.0f * t;
  // Here too the coefficients differ by 1, so u = 1 would give 0.5, where the second half takes
  // over.
  if (u < 1.0f) return u * u * (3.5949094f * u - 2.5949094f) / 2.0f;
  const float v = u - 2.0f;
  return (v * v * (3.5949094f * v + 2.5949094f) + 2.0f) / 2.0f;
}
float Easings::EaseInElastic(float t) {
  // Without this case the formula would give about -0.0005 at t = 0.
  if (t == 0.0f) return 0.0f;
  if (t == 1.0f) return 1.0f;
  const float a = t - 1.0f;
  // The shift 0.075 is a quarter of the period 0.3, so the sine peaks at 1 just as t reaches 1.
  return std::pow(2.0f, 10.0f * a) * std::sin((a - 0.075f) * (-2.0f * Pi / 0.3f));
}
float Easings::EaseOutElastic(float t) {
  if (t == 0.0f) return 0.0f;
  if (t == 1.0f) return 1.0f;
  return std::pow(2.0f, -10.0f * t) * std::sin((t - 0.075f) * 2.0f * Pi / 0.3f) + 1.0f;
}
float Easings::EaseInOutElastic(float t) {
  if (t == 0.0f) return 0.0f;
  if (t == 1.0f) return 1.0f;
  const float u = 2.0f * t;
  // 0.1125 is a quarter of the period 0.45: at u = 1 the sine is -1 and both halves give 0.5.
  const float s = (u - 1.0f - 0.1125f) * 2.0f * Pi / 0.45f;
  if (u < 1.0f) return -0.5f * std::pow(2.0f, 10.0f * (u - 1.0f)) * std::sin(s);
  return 0.5f * std::pow(2.0f, -10.0f * (u - 1.0f)) * std::sin(s) + 1.0f;
}
float Easings::EaseInBounce(float t) { return 1.0f - EaseOutBounce(1.0f - t); }
// Four parabolas with the same steepness. The first climbs from 0 to 1; each later one is centred
// where b = 0, dips to its added constant (0.75, 0.9375, 0.984375) and returns to 1 at its end.
// For example, t = 0.5 falls in the second: b is about -0.045 and the result about 0.766.
float Easings::EaseOutBounce(float t) {
  if (t < 0.36363637f) return 7.5625f * t * t;
  if (t < 0.72727275f) {
    const float b = t - 0.54545456f;
    return 7.5625f * b * b + 0.75f;
  }
  if (t < 0.9090909f) {
    const float b = t - 0.8181818f;
    return 7.5625f * b * b + 0.9375f;
  }
  const float b = t - 0.95454544f;
  return 7.5625f * b * b + 0.984375f;
}
float Easings::EaseInOutBounce(float t) {
  // Each half runs a bounce at double speed and half height: t = 0.25 gives (1 - 0.766) / 2, about
  // 0.117.
  return t < 0.5f ? (1.0f - EaseOutBounce(1.0f - 2.0f * t)) / 2.0f : EaseOutBounce(2.0f * t - 1.0f) / 2.0f + 0.5f;
}

}  // namespace Multitool
