#pragma once
// Tweens: values that move from where they are to an end over a duration, on the engine's
// frame loop. `Tween` is a handle to a running tweener or sequence; `Sequence` a handle that
// can also be filled with tweens. Handles are cheap values; a handle whose tween ended
// (completed and auto-killed, or killed) is inactive and every call on it does nothing.
//
//   Tween t = DOScale(transform, 1.0f, 0.25f).SetEase(Ease::OutBack).SetLoops(2, LoopType::Yoyo)
//                 .OnComplete([&] { done = true; });
//   t.Kill();
//
// Timing (the tweens' step runs in the frame's AfterRoutines stage, after routines):
// - A tween advances by the frame's scaled delta time (unscaled with `SetUpdate(true)`), in
//   every frame it is playing, from the first frame step after it was made. A tween made
//   during the step (in a callback) first advances in the next frame.
// - `SetDelay(s)` waits s seconds before the first loop. The start value is read from the
//   target when the tween starts (after its delay; in a sequence, when the sequence reaches
//   it), so chained moves start where the previous one ended.
// - Loops: `SetLoops(n, type)`, n = -1 for endless (inside a sequence endless reads as 1).
//   Restart plays each loop from the start, Yoyo plays every second loop backwards,
//   Incremental adds the change once more with each loop. A tween's position is its time
//   within the current loop; a yoyo loop going back uses the same ease with the time
//   reversed.
// - The ease maps the time within a loop (see Ease.h); a tween's default ease is
//   DOTween::DefaultEase() (OutQuad), a sequence's Linear, punches' and shakes' Linear.
// - Times within 1 microsecond of the end count as the end.
// Callbacks, in the order they fire within a step: OnStart (once, when it starts), OnUpdate
// (every step it advanced), OnStepComplete (each loop ended), OnComplete (the last loop
// ended), then, auto-killed, OnKill. A callback that throws is written to the console as an
// exception line and the tween goes on.
// Ending:
// - A completed tween is killed unless `SetAutoKill(false)`; `Kill(complete)` ends it at
//   once, first jumping to its end (with OnComplete) when `complete`. `Complete()` jumps to
//   the end (an endless tween ends its current loop).
// - Tweens die with their target: a tween whose target object is destroyed (or, for
//   materials, released) is killed at its next step or start, without OnComplete. A tween
//   inside a sequence whose target dies kills the whole sequence.
// - `SetLink(gameObject, behaviour)` ties a tween to an object's life: killed when it is
//   destroyed, and, by the behaviour, killed, paused, or completed and killed while the
//   object is inactive (see LinkBehaviour).
// - Kill by target: `DOTween::Kill(target)` (or `DOKill(target)`) ends the root tweens whose
//   target is that object; tweens inside sequences belong to their sequence.
// Tweens inside a sequence are controlled by it: Kill, Complete, the controls and the
// settings that change their length (SetLoops, SetDelay) do nothing on their own handles
// (with a warning for Kill, Complete, SetLoops and SetDelay); eases and callbacks still apply.

#include <cstdint>
#include <functional>

#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Tweening/Ease.h"
#include "Platform/Engine/YieldInstructions.h"

namespace Engine::Tweening {

enum class LoopType : std::int32_t { Restart = 0, Yoyo = 1, Incremental = 2 };

// How a linked object's life drives the tween. Every behaviour kills the tween when the
// object is destroyed.
enum class LinkBehaviour : std::int32_t {
  KillOnDestroy = 0,
  KillOnDisable = 1,
  // Paused while the object is inactive; stays paused after (Play() resumes it).
  PauseOnDisable = 2,
  // Paused while the object is inactive, playing again when it is active.
  PauseOnDisablePlayOnEnable = 3,
  CompleteAndKillOnDisable = 4,
};

// How Euler-angle rotations go: the short way round on each axis (Fast), or through the
// given angles as numbers, so 360 turns once (FastBeyond360).
enum class RotateMode : std::int32_t { Fast = 0, FastBeyond360 = 1 };

struct TweenId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0: no tween
  bool operator==(const TweenId&) const = default;
};

namespace Detail {
enum class CallbackKind : std::int32_t { Start, Update, StepComplete, Complete, Kill };
void SetEase(TweenId id, Ease ease, float overshootOrAmplitude, float period);
void SetEaseFunction(TweenId id, std::function<float(float)> curve);
void SetLoops(TweenId id, std::int32_t loops, LoopType type);
void SetDelay(TweenId id, float seconds);
void SetUpdate(TweenId id, bool unscaled);
void SetAutoKill(TweenId id, bool autoKill);
void SetRelative(TweenId id, bool relative);
void SetTarget(TweenId id, Object& target);
void SetLink(TweenId id, GameObject& obj, LinkBehaviour behaviour);
void From(TweenId id, bool relative);
void SetCallback(TweenId id, CallbackKind kind, std::function<void()> callback);

void Kill(TweenId id, bool complete);
void Complete(TweenId id);
void Pause(TweenId id);
void Play(TweenId id);
void TogglePause(TweenId id);
void Restart(TweenId id);
void Rewind(TweenId id);
void Goto(TweenId id, float seconds, bool andPlay);

bool IsActive(TweenId id);
bool IsPlaying(TweenId id);
bool IsComplete(TweenId id);
float Duration(TweenId id, bool includeLoops);
float Elapsed(TweenId id, bool includeLoops);
std::int32_t CompletedLoops(TweenId id);
std::int32_t Loops(TweenId id);
float Delay(TweenId id);

TweenId NewSequence();
void Append(TweenId sequence, TweenId tween);
void Join(TweenId sequence, TweenId tween);
void Insert(TweenId sequence, float atSeconds, TweenId tween);
void Prepend(TweenId sequence, TweenId tween);
void AppendInterval(TweenId sequence, float seconds);
void PrependInterval(TweenId sequence, float seconds);
void AppendCallback(TweenId sequence, std::function<void()> callback);
void InsertCallback(TweenId sequence, float atSeconds, std::function<void()> callback);
}  // namespace Detail

template <class Self>
class BasicTween {
 public:
  TweenId Id() const { return id_; }

  Self& SetEase(Ease ease) {
    return Set([&] { Detail::SetEase(id_, ease, -1.0f, -1.0f); });
  }
  // Back: the overshoot; Elastic: the amplitude.
  Self& SetEase(Ease ease, float overshootOrAmplitude) {
    return Set([&] { Detail::SetEase(id_, ease, overshootOrAmplitude, -1.0f); });
  }
  Self& SetEase(Ease ease, float amplitude, float period) {
    return Set([&] { Detail::SetEase(id_, ease, amplitude, period); });
  }
  // A curve of its own: progress in [0, 1] to share of the change.
  Self& SetEase(std::function<float(float)> curve) {
    return Set([&] { Detail::SetEaseFunction(id_, std::move(curve)); });
  }
  Self& SetLoops(std::int32_t loops, LoopType type = LoopType::Restart) {
    return Set([&] { Detail::SetLoops(id_, loops, type); });
  }
  Self& SetDelay(float seconds) {
    return Set([&] { Detail::SetDelay(id_, seconds); });
  }
  // true: unscaled time (runs under a time scale of 0).
  Self& SetUpdate(bool isIndependentUpdate) {
    return Set([&] { Detail::SetUpdate(id_, isIndependentUpdate); });
  }
  Self& SetAutoKill(bool autoKill = true) {
    return Set([&] { Detail::SetAutoKill(id_, autoKill); });
  }
  // The end value is added to the start value read when the tween starts.
  Self& SetRelative(bool relative = true) {
    return Set([&] { Detail::SetRelative(id_, relative); });
  }
  Self& SetTarget(Object& target) {
    return Set([&] { Detail::SetTarget(id_, target); });
  }
  Self& SetLink(GameObject& obj, LinkBehaviour behaviour = LinkBehaviour::KillOnDestroy) {
    return Set([&] { Detail::SetLink(id_, obj, behaviour); });
  }
  // Plays from the given value (now) to the current one: the target takes the given value at
  // once. `relative`: the given value is added to the current one.
  Self& From(bool relative = false) {
    return Set([&] { Detail::From(id_, relative); });
  }

  Self& OnStart(std::function<void()> f) { return On(Detail::CallbackKind::Start, std::move(f)); }
  Self& OnUpdate(std::function<void()> f) { return On(Detail::CallbackKind::Update, std::move(f)); }
  Self& OnStepComplete(std::function<void()> f) { return On(Detail::CallbackKind::StepComplete, std::move(f)); }
  Self& OnComplete(std::function<void()> f) { return On(Detail::CallbackKind::Complete, std::move(f)); }
  Self& OnKill(std::function<void()> f) { return On(Detail::CallbackKind::Kill, std::move(f)); }

  void Kill(bool complete = false) const { Detail::Kill(id_, complete); }
  void Complete() const { Detail::Complete(id_); }
  void Pause() const { Detail::Pause(id_); }
  void Play() const { Detail::Play(id_); }
  void TogglePause() const { Detail::TogglePause(id_); }
  // Back to the start (the delay included) and playing.
  void Restart() const { Detail::Restart(id_); }
  // Back to the start, paused.
  void Rewind() const { Detail::Rewind(id_); }
  // To `seconds` after the delay (loops included); paused unless `andPlay`.
  void Goto(float seconds, bool andPlay = false) const { Detail::Goto(id_, seconds, andPlay); }

  bool IsActive() const { return Detail::IsActive(id_); }
  bool IsPlaying() const { return Detail::IsPlaying(id_); }
  bool IsComplete() const { return Detail::IsComplete(id_); }
  // Seconds, without the delay; infinity for endless loops with includeLoops.
  float Duration(bool includeLoops = true) const { return Detail::Duration(id_, includeLoops); }
  float Elapsed(bool includeLoops = true) const { return Detail::Elapsed(id_, includeLoops); }
  std::int32_t CompletedLoops() const { return Detail::CompletedLoops(id_); }
  std::int32_t Loops() const { return Detail::Loops(id_); }
  float Delay() const { return Detail::Delay(id_); }

  // A routine wait that ends when the tween completes or is killed.
  WaitUntil WaitForCompletion() const {
    const TweenId id = id_;
    return WaitUntil([id] { return !Detail::IsActive(id) || Detail::IsComplete(id); });
  }

  template <class Other>
  bool operator==(const BasicTween<Other>& other) const {
    return id_ == other.Id();
  }

 protected:
  BasicTween() = default;
  explicit BasicTween(TweenId id) : id_(id) {}

  template <class F>
  Self& Set(F&& apply) {
    apply();
    return static_cast<Self&>(*this);
  }
  Self& On(Detail::CallbackKind kind, std::function<void()> f) {
    Detail::SetCallback(id_, kind, std::move(f));
    return static_cast<Self&>(*this);
  }

  TweenId id_;
};

class Tween final : public BasicTween<Tween> {
 public:
  Tween() = default;
  explicit Tween(TweenId id) : BasicTween(id) {}
};

// A timeline of tweens, intervals and callbacks, played as one tween. Fill it in the frame
// it is made, before it starts; a tween added to a sequence leaves the running tweens and
// plays only as part of it (a tween can be in one sequence only, added before it started).
//
//   Sequence s = DOTween::Sequence();
//   s.Append(DOScale(t, 1.0f, 0.25f)).AppendInterval(0.1f).Append(DOMoveY(t, 5.0f, 0.5f))
//    .Join(DOFade(group, 0.0f, 0.5f)).AppendCallback([&] { landed = true; });
//
// - Append places at the end; Join at the start time of the last item placed; Insert at a
//   given time; Prepend at the start, moving everything later.
// - A tween's length in the sequence is its delay plus its duration times its loops.
// - Callbacks fire when the sequence's time passes them (also going back in a yoyo loop).
class Sequence final : public BasicTween<Sequence> {
 public:
  Sequence() = default;
  explicit Sequence(TweenId id) : BasicTween(id) {}
  operator Tween() const { return Tween(id_); }

  Sequence& Append(const Tween& tween) {
    return Set([&] { Detail::Append(id_, tween.Id()); });
  }
  Sequence& Join(const Tween& tween) {
    return Set([&] { Detail::Join(id_, tween.Id()); });
  }
  Sequence& Insert(float atSeconds, const Tween& tween) {
    return Set([&] { Detail::Insert(id_, atSeconds, tween.Id()); });
  }
  Sequence& Prepend(const Tween& tween) {
    return Set([&] { Detail::Prepend(id_, tween.Id()); });
  }
  Sequence& AppendInterval(float seconds) {
    return Set([&] { Detail::AppendInterval(id_, seconds); });
  }
  Sequence& PrependInterval(float seconds) {
    return Set([&] { Detail::PrependInterval(id_, seconds); });
  }
  Sequence& AppendCallback(std::function<void()> callback) {
    return Set([&] { Detail::AppendCallback(id_, std::move(callback)); });
  }
  Sequence& InsertCallback(float atSeconds, std::function<void()> callback) {
    return Set([&] { Detail::InsertCallback(id_, atSeconds, std::move(callback)); });
  }
};

}  // namespace Engine::Tweening
