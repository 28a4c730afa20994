#pragma once
// Tween shortcuts on engine objects: each makes a tween whose target is the object and
// starts it (see Tween.h for timing, loops, easing and ending).
//
//   DOMove(transform, {0, 5, 0}, 0.5f);                 // world position
//   DOLocalMoveY(model, 1.0f, 0.25f).SetEase(Ease::OutExpo);
//   DOLocalMove(coin, {r1, r2, 0}, 0.125f).SetRelative();   // by an offset
//   DOScale(mark, 1.0f, 0.25f).SetLoops(-1, LoopType::Yoyo);
//   DOLocalRotate(model, {0, 30, 0}, 0.125f);            // Euler angles, degrees
//   DOPunchScale(text, {0.1f, 0.1f, 0.1f}, 0.25f, 10, 1.0f);
//   DOFade(canvasGroup, 0.0f, 0.5f);  DOFillAmount(image, 0.0f, 5.0f).SetEase(Ease::Linear);
//   DOFloat(material, 1.0f, "_DissolveAmount", 1.5f).SetDelay(0.5f);
//
// The X/Y/Z forms move one axis and leave the others as they are at every step. Fades
// change the alpha only.
//
// Punch: the value swings from its start towards `punch` and back, `vibrato` swings per
// second (at least 2 in all), each smaller than the one before, the swings back reaching
// `elasticity` (0 to 1) of the forward ones, and ends exactly at the start. With n swings
// the path passes start + punch at 1/n of the duration.
// Shake: the value jumps between random offsets within `strength` (the engine's random
// generator, drawn when the tween starts), `vibrato` per second, smaller towards the end
// with `fadeOut`, and ends at the start. Punches and shakes of rotations are in Euler degrees.

#include <cstdint>
#include <string_view>

#include "Platform/Engine/Quaternion.h"
#include "Platform/Engine/Rendering/Color.h"
#include "Platform/Engine/Tweening/Tween.h"
#include "Platform/Engine/Vector2.h"
#include "Platform/Engine/Vector3.h"

namespace Engine {
class Transform;
class Material;
class SpriteRenderer;
namespace UI {
class RectTransform;
class Graphic;
class Image;
class CanvasGroup;
}  // namespace UI
}  // namespace Engine

namespace Engine::Tweening {

Tween DOMove(Transform& target, Vector3 endValue, float duration);
Tween DOMoveX(Transform& target, float endValue, float duration);
Tween DOMoveY(Transform& target, float endValue, float duration);
Tween DOMoveZ(Transform& target, float endValue, float duration);
Tween DOLocalMove(Transform& target, Vector3 endValue, float duration);
Tween DOLocalMoveX(Transform& target, float endValue, float duration);
Tween DOLocalMoveY(Transform& target, float endValue, float duration);
Tween DOLocalMoveZ(Transform& target, float endValue, float duration);

Tween DOScale(Transform& target, Vector3 endValue, float duration);
Tween DOScale(Transform& target, float endValue, float duration);
Tween DOScaleX(Transform& target, float endValue, float duration);
Tween DOScaleY(Transform& target, float endValue, float duration);
Tween DOScaleZ(Transform& target, float endValue, float duration);

Tween DORotate(Transform& target, Vector3 endEulerAngles, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform& target, Vector3 endEulerAngles, float duration, RotateMode mode = RotateMode::Fast);
Tween DORotateQuaternion(Transform& target, Quaternion endValue, float duration);
Tween DOLocalRotateQuaternion(Transform& target, Quaternion endValue, float duration);

Tween DOPunchPosition(Transform& target, Vector3 punch, float duration, std::int32_t vibrato = 10,
                      float elasticity = 1.0f);
Tween DOPunchScale(Transform& target, Vector3 punch, float duration, std::int32_t vibrato = 10,
                   float elasticity = 1.0f);
Tween DOPunchRotation(Transform& target, Vector3 punch, float duration, std::int32_t vibrato = 10,
                      float elasticity = 1.0f);
Tween DOShakePosition(Transform& target, float duration, Vector3 strength, std::int32_t vibrato = 10,
                      bool fadeOut = true);
Tween DOShakePosition(Transform& target, float duration, float strength = 1.0f, std::int32_t vibrato = 10,
                      bool fadeOut = true);
Tween DOShakeScale(Transform& target, float duration, Vector3 strength, std::int32_t vibrato = 10, bool fadeOut = true);
Tween DOShakeRotation(Transform& target, float duration, Vector3 strength, std::int32_t vibrato = 10,
                      bool fadeOut = true);

Tween DOAnchorPos(UI::RectTransform& target, Vector2 endValue, float duration);
Tween DOAnchorPosX(UI::RectTransform& target, float endValue, float duration);
Tween DOAnchorPosY(UI::RectTransform& target, float endValue, float duration);
Tween DOSizeDelta(UI::RectTransform& target, Vector2 endValue, float duration);

Tween DOColor(UI::Graphic& target, Color endValue, float duration);
Tween DOFade(UI::Graphic& target, float endAlpha, float duration);
Tween DOFillAmount(UI::Image& target, float endValue, float duration);
Tween DOFade(UI::CanvasGroup& target, float endAlpha, float duration);
Tween DOColor(SpriteRenderer& target, Color endValue, float duration);
Tween DOFade(SpriteRenderer& target, float endAlpha, float duration);
// The material's main colour ("_Color"), or a named colour property.
Tween DOColor(Material& target, Color endValue, float duration);
Tween DOColor(Material& target, Color endValue, std::string_view property, float duration);
Tween DOFade(Material& target, float endAlpha, float duration);
Tween DOFloat(Material& target, float endValue, std::string_view property, float duration);

// DOTween::Kill / Complete on the object: the tweens whose target it is.
std::int32_t DOKill(Object& target, bool complete = false);
std::int32_t DOComplete(Object& target);

}  // namespace Engine::Tweening
