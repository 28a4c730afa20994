/*
 * Computes easing curves from closed formulas, one switch case per curve and without any stored
 * state. Evaluate first settles the optional parameters, then the selected case returns its value;
 * elastic cases take their phase from ElasticShift, and bounce cases are all derived from
 * OutBounce. The in-out curves join two halves that meet at 0.5 when t is 0.5, so an edit to one
 * half must keep that meeting point.
 */
#include "Platform/Engine/Tweening/Ease.h"

#include <cmath>
#include <numbers>

namespace Engine::Tweening {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// Four parabolas, each with t shifted to the middle of its arc. Neighbouring arcs meet at 1: the
// first ends at t = 1 / 2.75 with 7.5625 / 7.5625 = 1, and the second dips to 0.75 at t = 1.5 /
// 2.75 before returning to 1. Changing one constant alone breaks these joins.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// The phase shift of an elastic curve for its amplitude and period.
float ElasticShift(float& amplitude, float period) {
  // Below 1 the arcsine has no real result. The amplitude is raised through the reference, so the
  // caller's own multiplication uses 1 as well.
  if (amplitude < 1.0f) {
    amplitude = 1.0f;
    return period / 4.0f;
  }
  // Chosen so that amplitude * sin(shift * 2 * Pi / period) is 1, which lets the wave cancel the
  // offset at its full-strength end. Amplitude 2 and period 0.3 give asin(0.5) = Pi / 6 and a
  // shift of 0.025.
  return period / (2.0f * Pi) * std::asin(1.0f / amplitude);
}

}  // namespace

float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period) {
  // One argument serves two families, with a different default for each. An explicit 0 is kept,
  // which turns InBack into plain t * t * t.
  const float s = overshootOrAmplitude >= 0.0f ? overshootOrAmplitude : DefaultBackOvershoot;
  float amplitude = overshootOrAmplitude >= 0.0f ? overshootOrAmplitude : 1.0f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * Pi / 2.0f);
    case Ease::OutSine:
      return std::sin(t * Pi / 2.0f);
    case Ease::InOutSine:
      return -(std::cos(Pi * t) - 1.0f) / 2.0f;
    case Ease::InQuad:
      return t * t;
    // The configurable default ease is not looked up here; a caller that wants it must substitute
    // it before calling.
    case Ease::Unset:
    case Ease::OutQuad:
      return t * (2.0f - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2.0f * t * t : 1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f) / 2.0f;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      const float a = t - 1.0f;
      return a * a * a + 1.0f;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.0f * t * t * t;
      const float a = -2.0f * t + 2.0f;
      return 1.0f - a * a * a / 2.0f;
    }
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart: {
      const float a = t - 1.0f;
      return 1.0f - a * a * a * a;
    }
    case Ease::InOutQuart: {
      if (t < 0.5f) return 8.0f * t * t * t * t;
      const float a = -2.0f * t + 2.0f;
      return 1.0f - a * a * a * a / 2.0f;
    }
    case Ease::InQuint:
      return t * t * t * t * t;
    case Ease::OutQuint: {
      const float a = t - 1.0f;
      return a * a * a * a * a + 1.0f;
    }
    case Ease::InOutQuint: {
      if (t < 0.5f) return 16.0f * t * t * t * t * t;
      const float a = -2.0f * t + 2.0f;
      return 1.0f - a * a * a * a * a / 2.0f;
    }
    case Ease::InExpo:
      // At t = 0 the formula gives 2^-10, about 0.001, so the exact 0 has to be returned
      // separately.
      return t == 0.0f ? 0.0f : std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo:
      return t == 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
      if (t == 0.0f) return 0.0f;
      if (t == 1.0f) return 1.0f;
      return t < 0.5f ? std::exp2(20.0f * t - 10.0f) / 2.0f : (2.0f - std::exp2(-20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc:
      return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
      return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
      return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                      : (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) / 2.0f;
    case Ease::InElastic: {
      // The fading factor never reaches zero, so the formula alone would miss an end point
      // slightly.
      if (t == 0.0f || t == 1.0f) return t;
      const float p = period >= 0.0f ? period : 0.3f;
      const float shift = ElasticShift(amplitude, p);
      const float a = t - 1.0f;
      return -(amplitude * std::exp2(10.0f * a) * std::sin((a - shift) * 2.0f * Pi / p));
    }
    case Ease::OutElastic: {
      if (t == 0.0f || t == 1.0f) return t;
      const float p = period >= 0.0f ? period : 0.3f;
      const float shift = ElasticShift(amplitude, p);
      return amplitude * std::exp2(-10.0f * t) * std::sin((t - shift) * 2.0f * Pi / p) + 1.0f;
    }
    case Ease::InOutElastic: {
      if (t == 0.0f || t == 1.0f) return t;
      const float p = period >= 0.0f ? period : 0.45f;
      const float shift = ElasticShift(amplitude, p);
      // Runs from -1 to 1: the negative half grows the wave, the other half lets it fade, each at
      // half height.
      const float a = 2.0f * t - 1.0f;
      const float wave = std::sin((a - shift) * 2.0f * Pi / p);
      return a < 0.0f ? -0.5f * amplitude * std::exp2(10.0f * a) * wave
                      : 0.5f * amplitude * std::exp2(-10.0f * a) * wave + 1.0f;
    }
    case Ease::InBack:
      // Negative while t is below s / (s + 1), about 0.63 with the default overshoot; this is the
      // pull back behind the start.
      return t * t * ((s + 1.0f) * t - s);
    case Ease::OutBack: {
      const float a = t - 1.0f;
      return a * a * ((s + 1.0f) * a + s) + 1.0f;
    }
    case Ease::InOutBack: {
      const float s2 = s * 1.525f;
      if (t < 0.5f) {
        const float u = 2.0f * t;
        return u * u * ((s2 + 1.0f) * u - s2) / 2.0f;
      }
      const float u = 2.0f * t - 2.0f;
      return (u * u * ((s2 + 1.0f) * u + s2) + 2.0f) / 2.0f;
    }
    case Ease::InBounce:
      // An In curve is its Out curve turned around: 1 - Out(1 - t).
      return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
  }
  // Reached only with a value outside the enumeration, which then acts as linear.
  return t;
}

}  // namespace Engine::Tweening
