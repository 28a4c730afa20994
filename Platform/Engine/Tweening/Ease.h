#pragma once
// Easing curves: how a tween's progress (t from 0 to 1) maps to the share of the change
// applied. Every curve gives 0 at t = 0 and 1 at t = 1; Back and Elastic overshoot in
// between. `Unset` stands for the default ease (DOTween::DefaultEase(), OutQuad unless set).
//
// Parameters: the Back curves overshoot by `overshoot` (1.70158 by default; the in-out form
// scales it by 1.525); the Elastic curves use `amplitude` (1 by default; below 1 counts as 1)
// and `period` (0.3 by default, 0.45 for InOutElastic), in units of the tween's duration.

#include <cstdint>

namespace Engine::Tweening {

enum class Ease : std::int32_t {
  Unset = 0,
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

inline constexpr float DefaultBackOvershoot = 1.70158f;

// The curve at t (not clamped: values outside [0, 1] extend the formula). A negative
// `overshootOrAmplitude` or `period` stands for the curve's default. `Unset` reads as
// OutQuad.
float Evaluate(Ease ease, float t, float overshootOrAmplitude = -1.0f, float period = -1.0f);

}  // namespace Engine::Tweening
