/*
 * Turns each shortcut into one tween record, described by the property to drive (the plug), the
 * target, a channel count, a mask of the channels to change and an end value in four floats.
 * Simple shortcuts go straight to Make. Rotations, punches, shakes and material tweens use helpers
 * that create the record, find it again by id and fill in the fields that creation does not take.
 * This happens before the handle is returned, so whatever the caller chains onto it is applied
 * afterwards.
 */
#include "Platform/Engine/Tweening/Shortcuts.h"

#include "Platform/Engine/Rendering/Material.h"
#include "Platform/Engine/Rendering/SpriteRenderer.h"
#include "Platform/Engine/Transform.h"
#include "Platform/Engine/Tweening/DOTween.h"
#include "Platform/Engine/Tweening/TweenCore.h"
#include "Platform/Engine/UI/CanvasGroup.h"
#include "Platform/Engine/UI/Graphic.h"
#include "Platform/Engine/UI/Image.h"
#include "Platform/Engine/UI/RectTransform.h"

namespace Engine::Tweening {

namespace {

using Detail::Plug;
// Bit c of a mask stands for slot c of the value array. All is also used for properties with fewer
// than four channels, whose count is passed separately.
constexpr std::uint8_t All = 0xF;
constexpr std::uint8_t X = 1, Y = 2, Z = 4, A = 8;

std::array<float, 4> Of(Vector3 v) { return {v.x, v.y, v.z, 0.0f}; }
std::array<float, 4> Of(Vector2 v) { return {v.x, v.y, 0.0f, 0.0f}; }
std::array<float, 4> Of(Color c) { return {c.r, c.g, c.b, c.a}; }
std::array<float, 4> Of(float f) { return {f, 0.0f, 0.0f, 0.0f}; }
// Puts the value in the slot whose bit is set: Axis(Y, 5) has Y = 2, which is bit 1, and gives {0,
// 5, 0, 0}. The loop stops after three slots because A is not an axis.
std::array<float, 4> Axis(std::uint8_t axis, float value) {
  std::array<float, 4> v{};
  for (std::size_t c = 0; c < 3; ++c)
    if (axis & (1u << c)) v[c] = value;
  return v;
}

Tween Make(Plug plug, Object& target, std::uint8_t channels, std::uint8_t mask, std::array<float, 4> end,
           float duration) {
  return Detail::NewTweener(plug, &target, channels, mask, end, duration);
}

// The end stays as three Euler channels, and the mode goes into the record afterwards.
Tween Rotation(Plug plug, Transform& target, Vector3 euler, float duration, RotateMode mode) {
  Tween t = Make(plug, target, 3, All, Of(euler), duration);
  if (Detail::Record* r = Detail::Find(t.Id())) r->rotateMode = mode;
  return t;
}

Tween RotationQuaternion(Plug plug, Transform& target, Quaternion q, float duration) {
  Tween t = Make(plug, target, 4, All, {q.x, q.y, q.z, q.w}, duration);
  // Euler and quaternion tweens use the same plugs, so this flag is what tells them apart.
  if (Detail::Record* r = Detail::Find(t.Id())) r->quaternion = true;
  return t;
}

Tween PathTween(Plug plug, Transform& target, Vector3 strength, float duration, std::int32_t vibrato, bool shake,
                float elasticity, bool fadeOut) {
  // The end value is left at zero because a path is described by strength, vibrato and the other
  // fields set below.
  Tween t = Make(plug, target, 3, All, {}, duration);
  if (Detail::Record* r = Detail::Find(t.Id())) {
    r->shape = Detail::Shape::Path;
    r->shake = shake;
    r->strength = strength;
    r->vibrato = vibrato;
    r->elasticity = elasticity;
    r->fadeOut = fadeOut;
    // Replaces the default ease so that the swings keep their even timing. With OutQuad, a tenth
    // of the duration would already be 0.19 of the way along the path.
    r->ease = Ease::Linear;
  }
  return t;
}

Tween MaterialTween(Plug plug, Material& target, std::string_view property, std::uint8_t channels, std::uint8_t mask,
                    std::array<float, 4> end, float duration) {
  Tween t = Make(plug, target, channels, mask, end, duration);
  // The name is resolved once, at creation, and the record keeps the id rather than the text.
  if (Detail::Record* r = Detail::Find(t.Id())) r->propertyId = Material::PropertyToID(property);
  return t;
}

}  // namespace

Tween DOMove(Transform& t, Vector3 end, float d) { return Make(Plug::Position, t, 3, All, Of(end), d); }
// DOMoveX to 5 passes mask 1 and {5, 0, 0, 0}. The zeros are fillers for channels the mask leaves
// out, not goals for y and z.
Tween DOMoveX(Transform& t, float end, float d) { return Make(Plug::Position, t, 3, X, Axis(X, end), d); }
Tween DOMoveY(Transform& t, float end, float d) { return Make(Plug::Position, t, 3, Y, Axis(Y, end), d); }
Tween DOMoveZ(Transform& t, float end, float d) { return Make(Plug::Position, t, 3, Z, Axis(Z, end), d); }
Tween DOLocalMove(Transform& t, Vector3 end, float d) { return Make(Plug::LocalPosition, t, 3, All, Of(end), d); }
Tween DOLocalMoveX(Transform& t, float end, float d) { return Make(Plug::LocalPosition, t, 3, X, Axis(X, end), d); }
Tween DOLocalMoveY(Transform& t, float end, float d) { return Make(Plug::LocalPosition, t, 3, Y, Axis(Y, end), d); }
Tween DOLocalMoveZ(Transform& t, float end, float d) { return Make(Plug::LocalPosition, t, 3, Z, Axis(Z, end), d); }

Tween DOScale(Transform& t, Vector3 end, float d) { return Make(Plug::LocalScale, t, 3, All, Of(end), d); }
// Uniform scale is the same number on three axes, so it overwrites any difference between them by
// the end.
Tween DOScale(Transform& t, float end, float d) {
  return Make(Plug::LocalScale, t, 3, All, Of(Vector3{end, end, end}), d);
}
Tween DOScaleX(Transform& t, float end, float d) { return Make(Plug::LocalScale, t, 3, X, Axis(X, end), d); }
Tween DOScaleY(Transform& t, float end, float d) { return Make(Plug::LocalScale, t, 3, Y, Axis(Y, end), d); }
Tween DOScaleZ(Transform& t, float end, float d) { return Make(Plug::LocalScale, t, 3, Z, Axis(Z, end), d); }

Tween DORotate(Transform& t, Vector3 end, float d, RotateMode mode) {
  return Rotation(Plug::Rotation, t, end, d, mode);
}
Tween DOLocalRotate(Transform& t, Vector3 end, float d, RotateMode mode) {
  return Rotation(Plug::LocalRotation, t, end, d, mode);
}
// Uses the same plug as DORotate but takes a quaternion, so there is no rotate mode to pass.
Tween DORotateQuaternion(Transform& t, Quaternion end, float d) {
  return RotationQuaternion(Plug::Rotation, t, end, d);
}
Tween DOLocalRotateQuaternion(Transform& t, Quaternion end, float d) {
  return RotationQuaternion(Plug::LocalRotation, t, end, d);
}

// Punches pass false for shake and true for fadeOut, so their swings always shrink. They drive
// local values, which makes the punch an offset in the parent's space.
Tween DOPunchPosition(Transform& t, Vector3 punch, float d, std::int32_t vibrato, float elasticity) {
  return PathTween(Plug::LocalPosition, t, punch, d, vibrato, false, elasticity, true);
}
Tween DOPunchScale(Transform& t, Vector3 punch, float d, std::int32_t vibrato, float elasticity) {
  return PathTween(Plug::LocalScale, t, punch, d, vibrato, false, elasticity, true);
}
Tween DOPunchRotation(Transform& t, Vector3 punch, float d, std::int32_t vibrato, float elasticity) {
  return PathTween(Plug::LocalRotation, t, punch, d, vibrato, false, elasticity, true);
}
// Shakes pass 0 for elasticity, a setting that belongs to punches, and leave fadeOut to the
// caller.
Tween DOShakePosition(Transform& t, float d, Vector3 strength, std::int32_t vibrato, bool fadeOut) {
  return PathTween(Plug::LocalPosition, t, strength, d, vibrato, true, 0.0f, fadeOut);
}
// The single number becomes the strength of each axis, z included: 0.5 gives {0.5, 0.5, 0.5}. For
// a flat shake, use the vector form with z = 0.
Tween DOShakePosition(Transform& t, float d, float strength, std::int32_t vibrato, bool fadeOut) {
  return DOShakePosition(t, d, Vector3{strength, strength, strength}, vibrato, fadeOut);
}
Tween DOShakeScale(Transform& t, float d, Vector3 strength, std::int32_t vibrato, bool fadeOut) {
  return PathTween(Plug::LocalScale, t, strength, d, vibrato, true, 0.0f, fadeOut);
}
Tween DOShakeRotation(Transform& t, float d, Vector3 strength, std::int32_t vibrato, bool fadeOut) {
  return PathTween(Plug::LocalRotation, t, strength, d, vibrato, true, 0.0f, fadeOut);
}

Tween DOAnchorPos(UI::RectTransform& t, Vector2 end, float d) {
  return Make(Plug::AnchoredPosition, t, 2, All, Of(end), d);
}
// Anchored positions have two channels, so the value is placed through a Vector2; its slot must
// match the mask bit, x in slot 0 and y in slot 1.
Tween DOAnchorPosX(UI::RectTransform& t, float end, float d) {
  return Make(Plug::AnchoredPosition, t, 2, X, Of(Vector2{end, 0.0f}), d);
}
Tween DOAnchorPosY(UI::RectTransform& t, float end, float d) {
  return Make(Plug::AnchoredPosition, t, 2, Y, Of(Vector2{0.0f, end}), d);
}
Tween DOSizeDelta(UI::RectTransform& t, Vector2 end, float d) { return Make(Plug::SizeDelta, t, 2, All, Of(end), d); }

Tween DOColor(UI::Graphic& t, Color end, float d) { return Make(Plug::GraphicColor, t, 4, All, Of(end), d); }
// Alpha is slot 3, selected by mask 8. The black in the end colour is only filler, since red,
// green and blue are not in the mask.
Tween DOFade(UI::Graphic& t, float alpha, float d) {
  return Make(Plug::GraphicColor, t, 4, A, Of(Color{0.0f, 0.0f, 0.0f, alpha}), d);
}
Tween DOFillAmount(UI::Image& t, float end, float d) { return Make(Plug::ImageFill, t, 1, All, Of(end), d); }
// Here alpha is the whole property, so it sits in slot 0 with one channel, unlike the colour
// fades, where it is slot 3.
Tween DOFade(UI::CanvasGroup& t, float alpha, float d) { return Make(Plug::CanvasGroupAlpha, t, 1, All, Of(alpha), d); }
Tween DOColor(SpriteRenderer& t, Color end, float d) { return Make(Plug::SpriteColor, t, 4, All, Of(end), d); }
Tween DOFade(SpriteRenderer& t, float alpha, float d) {
  return Make(Plug::SpriteColor, t, 4, A, Of(Color{0.0f, 0.0f, 0.0f, alpha}), d);
}
Tween DOColor(Material& t, Color end, float d) {
  return MaterialTween(Plug::MaterialColor, t, "_Color", 4, All, Of(end), d);
}
Tween DOColor(Material& t, Color end, std::string_view property, float d) {
  return MaterialTween(Plug::MaterialColor, t, property, 4, All, Of(end), d);
}
// Always fades "_Color"; for another colour property, only the DOColor overload takes a name.
Tween DOFade(Material& t, float alpha, float d) {
  return MaterialTween(Plug::MaterialColor, t, "_Color", 4, A, Of(Color{0.0f, 0.0f, 0.0f, alpha}), d);
}
// A float property uses one channel, so only slot 0 of the end value carries data.
Tween DOFloat(Material& t, float end, std::string_view property, float d) {
  return MaterialTween(Plug::MaterialFloat, t, property, 1, All, Of(end), d);
}

// Returns the number of tweens reached, as the DOTween call does.
std::int32_t DOKill(Object& target, bool complete) { return DOTween::Kill(target, complete); }
std::int32_t DOComplete(Object& target) { return DOTween::Complete(target); }

}  // namespace Engine::Tweening
