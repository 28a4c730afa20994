/*
 * Builds tweens that read and write through caller-supplied functions, and passes bulk operations,
 * counts and defaults on to the tween core. The To overloads differ only in how they spread their
 * value type over a float array; each ends in the same helper, which creates the record and then
 * stores the two closures in it. No state is kept here: records and defaults sit behind the Detail
 * functions.
 */
#include "Platform/Engine/Tweening/DOTween.h"

#include "Platform/Engine/Tweening/TweenCore.h"

namespace Engine::Tweening {

namespace {

Tween Custom(std::uint8_t channels, std::function<void(float*)> get, std::function<void(const float*)> set,
             std::array<float, 4> end, float duration) {
  // The end value travels as four floats and channels says how many count, so a float tween to 5
  // passes {5, 0, 0, 0} with channels 1.
  Tween t = Detail::NewTweener(Detail::Plug::Custom, nullptr, channels, 0xF, end, duration);
  // The closures are not arguments of NewTweener, so they are attached through the record found by
  // id. If the lookup gives null, they are dropped and the handle is returned as it is.
  if (Detail::Record* r = Detail::Find(t.Id())) {
    r->customGet = std::move(get);
    r->customSet = std::move(set);
  }
  return t;
}

}  // namespace

Tween DOTween::To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration) {
  // The closures take ownership of both callables, but anything those capture by reference must
  // stay valid for as long as the tween can call them.
  return Custom(
      1, [getter = std::move(getter)](float* v) { v[0] = getter(); },
      [setter = std::move(setter)](const float* v) { setter(v[0]); }, {endValue, 0.0f, 0.0f, 0.0f}, duration);
}

Tween DOTween::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
                  float duration) {
  return Custom(
      2,
      [getter = std::move(getter)](float* v) {
        const Vector2 a = getter();
        v[0] = a.x;
        v[1] = a.y;
      },
      [setter = std::move(setter)](const float* v) {
        setter({v[0], v[1]});
      },
      {endValue.x, endValue.y, 0.0f, 0.0f}, duration);
}

Tween DOTween::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                  float duration) {
  return Custom(
      3,
      [getter = std::move(getter)](float* v) {
        const Vector3 a = getter();
        v[0] = a.x;
        v[1] = a.y;
        v[2] = a.z;
      },
      [setter = std::move(setter)](const float* v) {
        setter({v[0], v[1], v[2]});
      },
      {endValue.x, endValue.y, endValue.z, 0.0f}, duration);
}

Tween DOTween::To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration) {
  return Custom(
      4,
      [getter = std::move(getter)](float* v) {
        // Getter, setter and end value must all keep the order r, g, b, a; changing one alone
        // would mix up the colours.
        const Color c = getter();
        v[0] = c.r;
        v[1] = c.g;
        v[2] = c.b;
        v[3] = c.a;
      },
      [setter = std::move(setter)](const float* v) {
        setter({v[0], v[1], v[2], v[3]});
      },
      {endValue.r, endValue.g, endValue.b, endValue.a}, duration);
}

Sequence DOTween::Sequence() { return Tweening::Sequence(Detail::NewSequence()); }

// Takes a pointer because KillAll shares the same core call, with null standing for every target.
std::int32_t DOTween::Kill(const Object& target, bool complete) { return Detail::KillTargets(&target, complete); }
std::int32_t DOTween::Complete(const Object& target) { return Detail::CompleteTargets(target); }
// Pause and Play are one core call; the flag is true to pause and false to resume.
std::int32_t DOTween::Pause(const Object& target) { return Detail::PauseTargets(target, true); }
std::int32_t DOTween::Play(const Object& target) { return Detail::PauseTargets(target, false); }
bool DOTween::IsTweening(const Object& target, bool alsoCheckIfIsPlaying) {
  return Detail::IsTweening(target, alsoCheckIfIsPlaying);
}
std::int32_t DOTween::KillAll(bool complete) { return Detail::KillTargets(nullptr, complete); }
std::int32_t DOTween::TotalActiveTweens() { return Detail::CountRoots(false); }
std::int32_t DOTween::TotalPlayingTweens() { return Detail::CountRoots(true); }
Ease DOTween::DefaultEase() { return Detail::DefaultEase(); }
// The core returns a reference to the shared default, so assigning to the call changes it.
void DOTween::SetDefaultEase(Ease ease) { Detail::DefaultEase() = ease; }
bool DOTween::DefaultAutoKill() { return Detail::DefaultAutoKill(); }
void DOTween::SetDefaultAutoKill(bool autoKill) { Detail::DefaultAutoKill() = autoKill; }

}  // namespace Engine::Tweening
