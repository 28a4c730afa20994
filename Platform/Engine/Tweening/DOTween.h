#pragma once
// The tween engine's entry points: generic tweens through a getter and a setter, new
// sequences, and operations on every tween of a target or on all of them. The shortcuts on
// engine objects (DOMove, DOFade, ...) are in Shortcuts.h.
//
//   Tween t = DOTween::To([&] { return trail.Time(); }, [&](float v) { trail.SetTime(v); }, 0.0f, 0.25f);
//   Sequence s = DOTween::Sequence();
//   DOTween::Kill(transform);    // the tweens whose target is the transform
//   DOTween::KillAll();
//
// The engine's reset kills every tween without callbacks and restores the defaults.

#include <cstdint>
#include <functional>

#include "Platform/Engine/Object.h"
#include "Platform/Engine/Rendering/Color.h"
#include "Platform/Engine/Tweening/Ease.h"
#include "Platform/Engine/Tweening/Tween.h"
#include "Platform/Engine/Vector2.h"
#include "Platform/Engine/Vector3.h"

namespace Engine::Tweening {

class DOTween {
 public:
  // A tween of any value through a getter (read when the tween starts) and a setter (called
  // every step). It has no target unless SetTarget gives it one.
  static Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
  static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
                  float duration);
  static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                  float duration);
  static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration);

  // An empty sequence, to be filled in the same frame.
  static Tweening::Sequence Sequence();

  // Operations on the root tweens whose target is `target`; they return how many tweens
  // they reached.
  static std::int32_t Kill(const Object& target, bool complete = false);
  static std::int32_t Complete(const Object& target);
  static std::int32_t Pause(const Object& target);
  static std::int32_t Play(const Object& target);
  static bool IsTweening(const Object& target, bool alsoCheckIfIsPlaying = false);
  static std::int32_t KillAll(bool complete = false);

  // Root tweens alive (not killed), and those of them playing.
  static std::int32_t TotalActiveTweens();
  static std::int32_t TotalPlayingTweens();

  // The ease of new tweens that set none (OutQuad).
  static Ease DefaultEase();
  static void SetDefaultEase(Ease ease);
  // Whether new tweens are killed when they complete (true).
  static bool DefaultAutoKill();
  static void SetDefaultAutoKill(bool autoKill);
};

}  // namespace Engine::Tweening
