// The tween manager: records, the frame step, settings, controls and sequences (see TweenCore.h
// and Tween.h for the rules).

#include <algorithm>
#include <cmath>
#include <deque>
#include <exception>
#include <limits>

#include "Platform/Engine/Debug.h"
#include "Platform/Engine/Random.h"
#include "Platform/Engine/Rendering/Material.h"
#include "Platform/Engine/Rendering/SpriteRenderer.h"
#include "Platform/Engine/Time.h"
#include "Platform/Engine/Transform.h"
#include "Platform/Engine/Tweening/FrameSteps.h"
#include "Platform/Engine/Tweening/TweenCore.h"
#include "Platform/Engine/Tweening/TweenMath.h"
#include "Platform/Engine/UI/CanvasGroup.h"
#include "Platform/Engine/UI/Graphic.h"
#include "Platform/Engine/UI/Image.h"
#include "Platform/Engine/UI/RectTransform.h"

namespace Engine::Tweening::Detail {

namespace {

// Keeps pooled tween records, addressed by index and generation, and advances the root ones once
// per frame. Step moves a root's clock and calls Render, which eases the time and either writes a
// value to the target or moves a sequence's head over its children, which go through Render in
// turn. AfterMove then fires the callbacks. A false return along this path means the tween was
// killed and its record must not be touched again. Killing marks a record at once, but inside a
// step or callback its release waits in pendingRelease until Settle runs with no tween code
// active.
constexpr double Epsilon = 1e-6;
constexpr double Forever = std::numeric_limits<double>::infinity();

struct Manager {
  std::deque<Record> pool;
  // Indexes of released records, reused by NewRecord before the pool grows.
  std::vector<std::uint32_t> freeList;
  // Creation order, which is also the order of stepping. Entries can be stale (killed, or moved
  // into a sequence) until Settle removes them, so readers check each id against its record.
  std::vector<TweenId> roots;
  std::vector<std::uint32_t> pendingRelease;
  // Tween code running (the step, a callback): releases wait until it returns.
  std::int32_t depth = 0;
  // Rewinding a sequence: its callbacks do not fire.
  bool rewinding = false;
  // Set when a root was killed or became a child. The list is not erased from on the spot because
  // Step may be walking it.
  bool rootsDirty = false;
  Ease defaultEase = Ease::OutQuad;
  bool defaultAutoKill = true;
};

Manager& M() {
  // Allocated once and never destroyed, so tween calls made from other objects' destructors at
  // program exit still find a manager.
  static auto* manager = new Manager;
  return *manager;
}

// Handles stay unique across resets: generations never repeat.
std::uint32_t NextGeneration() {
  static std::uint32_t next = 0;
  // On wrap-around 0 is skipped, because generation 0 marks a handle that names no tween.
  if (++next == 0) ++next;
  return next;
}

void Step();

void ResetAll() {
  Manager& m = M();
  std::deque<Record> dropped = std::move(m.pool);
  m = Manager{};
  // The records' callbacks (and what they hold) go last, against the empty manager.
}

// Making or finding a record goes through here, so the step and the reset are handed to the frame
// loop before a record can exist. Code already running inside a step uses M() directly.
Manager& Live() {
  Engine::Detail::FrameSteps::Use(Engine::Detail::FrameStep::Tweens, &Step, &ResetAll);
  return M();
}

Record& At(std::uint32_t index) { return M().pool[index]; }

Record& RootOf(Record& r) {
  Record* root = &r;
  while (root->parent != NoParent) root = &At(root->parent);
  return *root;
}

// Raises the depth while the callback runs, so a tween it kills, even its own, is only marked and
// the record stays readable afterwards. Callers must therefore check `killed` after each call, and
// whoever started the work must call Settle.
void Invoke(const std::function<void()>& f) {
  if (!f) return;
  Manager& m = M();
  ++m.depth;
  try {
    f();
  } catch (...) {
    Debug::LogException(std::current_exception());
  }
  --m.depth;
}

// Releases the children first, since resetting the record clears the item list that names them.
// The reset sets the generation to 0, so old handles stop matching. The index goes on the free
// list last: destroying the callbacks can run user code that makes new tweens, and this slot must
// not be handed out before it is empty.
void ReleaseTree(std::uint32_t index) {
  Record& r = At(index);
  if (!r.inUse) return;
  for (const SequenceItem& item : r.items)
    if (!item.isCallback) ReleaseTree(item.child);
  const std::uint32_t self = r.self;
  r = Record{};
  r.self = self;
  M().freeList.push_back(index);
}

// Does the put-off cleanup: releases killed trees and drops stale roots. With tween code still
// running it does nothing, and the outermost caller's Settle does the work later.
void Settle() {
  Manager& m = M();
  if (m.depth > 0) return;
  for (std::size_t i = 0; i < m.pendingRelease.size(); ++i) ReleaseTree(m.pendingRelease[i]);
  m.pendingRelease.clear();
  if (m.rootsDirty) {
    std::erase_if(m.roots, [&m](TweenId id) {
      const Record& r = m.pool[id.index];
      return !r.inUse || r.killed || r.generation != id.generation || r.parent != NoParent;
    });
    m.rootsDirty = false;
  }
}

// Marks the whole tree but fires OnKill for the record it was called on, not for its children.
// `killed` is set before the callback, so a Kill from inside OnKill finds nothing to do. A child
// is not queued for release itself, as it goes with its root.
void MarkKilled(Record& r, bool callOnKill) {
  if (r.killed) return;
  r.killed = true;
  r.playing = false;
  for (const SequenceItem& item : r.items)
    if (!item.isCallback) MarkKilled(At(item.child), false);
  if (callOnKill) Invoke(r.onKill);
  if (r.parent == NoParent) {
    Manager& m = M();
    m.rootsDirty = true;
    if (m.depth > 0) {
      m.pendingRelease.push_back(r.self);
    } else {
      ReleaseTree(r.self);
    }
  }
}

// A child cannot end alone, because its sequence's timing counts on it, so the kill goes up to the
// root and takes the whole tree.
void KillRoot(Record& r) { MarkKilled(RootOf(r), true); }

// A record without a target counts as alive. The weak pointer is asked first because the raw
// pointer may dangle once it has expired.
bool TargetAlive(const Record& r) { return !r.targetRaw || (!r.target.expired() && !r.targetRaw->IsDestroyed()); }

// ---------------------------------------------------------------------------------------
// Reading and writing the targets

template <class T>
T& As(const Record& r) {
  // Unchecked cast: the plug says which type the target has, so a record's plug and target must
  // agree.
  return *static_cast<T*>(r.targetRaw);
}

void Put(float* v, Vector3 a) {
  v[0] = a.x;
  v[1] = a.y;
  v[2] = a.z;
}
void Put(float* v, Vector2 a) {
  v[0] = a.x;
  v[1] = a.y;
}
void Put(float* v, Color c) {
  v[0] = c.r;
  v[1] = c.g;
  v[2] = c.b;
  v[3] = c.a;
}
void Put(float* v, Quaternion q) {
  v[0] = q.x;
  v[1] = q.y;
  v[2] = q.z;
  v[3] = q.w;
}
Vector3 V3(const float* v) { return {v[0], v[1], v[2]}; }
Vector2 V2(const float* v) { return {v[0], v[1]}; }
Color C4(const float* v) { return {v[0], v[1], v[2], v[3]}; }

void ReadRotation(const Record& r, Quaternion q, float* v) {
  if (r.quaternion) {
    Put(v, q);
  } else {
    Put(v, ToEuler(q));
  }
}

Quaternion RotationOf(const Record& r, const float* v) {
  return r.quaternion ? Quaternion{v[0], v[1], v[2], v[3]} : Quaternion::Euler(v[0], v[1], v[2]);
}

// Fills as many floats as the plug has channels. A custom tween without a getter leaves `v` as it
// was, which is why callers pass zeroed arrays.
void Read(const Record& r, float* v) {
  switch (r.plug) {
    case Plug::Position:
      Put(v, As<Transform>(r).Position());
      break;
    case Plug::LocalPosition:
      Put(v, As<Transform>(r).LocalPosition());
      break;
    case Plug::LocalScale:
      Put(v, As<Transform>(r).LocalScale());
      break;
    case Plug::Rotation:
      ReadRotation(r, As<Transform>(r).Rotation(), v);
      break;
    case Plug::LocalRotation:
      ReadRotation(r, As<Transform>(r).LocalRotation(), v);
      break;
    case Plug::AnchoredPosition:
      Put(v, As<UI::RectTransform>(r).AnchoredPosition());
      break;
    case Plug::SizeDelta:
      Put(v, As<UI::RectTransform>(r).SizeDelta());
      break;
    case Plug::GraphicColor:
      Put(v, As<UI::Graphic>(r).GetColor());
      break;
    case Plug::ImageFill:
      v[0] = As<UI::Image>(r).FillAmount();
      break;
    case Plug::CanvasGroupAlpha:
      v[0] = As<UI::CanvasGroup>(r).Alpha();
      break;
    case Plug::SpriteColor:
      Put(v, As<SpriteRenderer>(r).GetColor());
      break;
    case Plug::MaterialColor:
      Put(v, As<Material>(r).GetColor(r.propertyId));
      break;
    case Plug::MaterialFloat:
      v[0] = As<Material>(r).GetFloat(r.propertyId);
      break;
    case Plug::Custom:
      if (r.customGet) r.customGet(v);
      break;
  }
}

void WriteAll(const Record& r, const float* v) {
  switch (r.plug) {
    case Plug::Position:
      As<Transform>(r).SetPosition(V3(v));
      break;
    case Plug::LocalPosition:
      As<Transform>(r).SetLocalPosition(V3(v));
      break;
    case Plug::LocalScale:
      As<Transform>(r).SetLocalScale(V3(v));
      break;
    case Plug::Rotation:
      As<Transform>(r).SetRotation(RotationOf(r, v));
      break;
    case Plug::LocalRotation:
      As<Transform>(r).SetLocalRotation(RotationOf(r, v));
      break;
    case Plug::AnchoredPosition:
      As<UI::RectTransform>(r).SetAnchoredPosition(V2(v));
      break;
    case Plug::SizeDelta:
      As<UI::RectTransform>(r).SetSizeDelta(V2(v));
      break;
    case Plug::GraphicColor:
      As<UI::Graphic>(r).SetColor(C4(v));
      break;
    case Plug::ImageFill:
      As<UI::Image>(r).SetFillAmount(v[0]);
      break;
    case Plug::CanvasGroupAlpha:
      As<UI::CanvasGroup>(r).SetAlpha(v[0]);
      break;
    case Plug::SpriteColor:
      As<SpriteRenderer>(r).SetColor(C4(v));
      break;
    case Plug::MaterialColor:
      As<Material>(r).SetColor(r.propertyId, C4(v));
      break;
    case Plug::MaterialFloat:
      As<Material>(r).SetFloat(r.propertyId, v[0]);
      break;
    case Plug::Custom:
      if (r.customSet) r.customSet(v);
      break;
  }
}

// Lets tweens on different axes share a target. With 3 channels `all` is 7; a mask of 2 writes y
// alone, so the current x and z are read from the target just before and written back unchanged.
void Write(const Record& r, const float* v) {
  const std::uint8_t all = static_cast<std::uint8_t>((1u << r.channels) - 1u);
  if ((r.mask & all) == all) {
    WriteAll(r, v);
    return;
  }
  float merged[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  Read(r, merged);
  for (std::uint8_t c = 0; c < r.channels; ++c)
    if (r.mask & (1u << c)) merged[c] = v[c];
  WriteAll(r, merged);
}

// ---------------------------------------------------------------------------------------
// Positions in time

double LoopLength(const Record& r) { return r.kind == Kind::Tweener ? r.duration : r.sequenceDuration; }

struct Place {
  bool done;
  std::int32_t loop;
  double position;  // within the loop, [0, length]
};

Place Locate(const Record& r, double local) {
  const double length = LoopLength(r);
  if (length <= 0.0) return {true, std::max(r.loops, 1) - 1, 0.0};
  const double full = r.loops < 0 ? Forever : static_cast<double>(r.loops) * length;
  if (local + Epsilon >= full) return {true, r.loops - 1, length};
  const auto loop = static_cast<std::int32_t>(std::floor((local + Epsilon) / length));
  // Epsilon can round up into the next loop slightly early, which would make the position a tiny
  // negative number; max keeps it at 0.
  return {false, loop, std::max(0.0, local - loop * length)};
}

// A custom curve wins over the named ease. An unset ease is resolved at each evaluation, so
// changing the default also affects tweens already running.
float EaseOf(const Record& r, float t) {
  if (r.easeCurve) return r.easeCurve(t);
  return Evaluate(r.ease == Ease::Unset ? M().defaultEase : r.ease, t, r.overshoot, r.period);
}

bool Backward(const Record& r, std::int32_t loop) { return r.loopType == LoopType::Yoyo && loop % 2 == 1; }

// Walks n straight segments: segment k runs from point k - 1 (the origin for k = 0) to point k.
// With n = 4, e = 0.375 gives x = 1.5, halfway between points 0 and 1. At e = 1 the min keeps k on
// the last segment with f = 1. The clamp holds overshooting eases on the path.
Vector3 PathAt(const Record& r, float e) {
  const std::size_t n = r.path.size();
  if (n == 0) return {};
  const float x = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(n);
  const std::size_t k = std::min(static_cast<std::size_t>(x), n - 1);
  const float f = x - static_cast<float>(k);
  const Vector3 a = k == 0 ? Vector3{} : r.path[k - 1];
  return a + (r.path[k] - a) * f;
}

// Makes vibrato times duration points, at least 2: vibrato 10 over 0.5 s gives 5. The amplitude
// falls with k as 1, 0.8, 0.6, 0.4; a punch swings to the other side on odd points, scaled by
// elasticity. Startup calls this once, so a shake repeats the same random path in later loops and
// after a restart.
void BuildPath(Record& r) {
  const auto n =
      static_cast<std::size_t>(std::max(2, static_cast<std::int32_t>(static_cast<float>(r.vibrato) * r.duration)));
  r.path.assign(n, Vector3{});
  const float elasticity = std::clamp(r.elasticity, 0.0f, 1.0f);
  // Stops before the last point, which stays zero so the path ends exactly at the start value.
  for (std::size_t k = 0; k + 1 < n; ++k) {
    const float amp = static_cast<float>(n - k) / static_cast<float>(n);
    if (r.shake) {
      const float fade = r.fadeOut ? amp : 1.0f;
      r.path[k] = Vector3{Random::Range(-1.0f, 1.0f) * r.strength.x, Random::Range(-1.0f, 1.0f) * r.strength.y,
                          Random::Range(-1.0f, 1.0f) * r.strength.z} *
                  fade;
    } else if (k == 0) {
      r.path[k] = r.strength;
    } else if (k % 2 == 1) {
      r.path[k] = r.strength * (-elasticity * amp);
    } else {
      r.path[k] = r.strength * amp;
    }
  }
}

bool ApplyValue(Record& r, std::int32_t loop, double p) {
  if (!TargetAlive(r)) {
    KillRoot(r);
    return false;
  }
  // A backward loop reverses the time before easing, so it retraces the forward motion exactly
  // instead of easing anew from the far end.
  const float t = static_cast<float>(Backward(r, loop) ? 1.0 - p : p);
  const float e = EaseOf(r, t);
  float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  if (r.shape == Shape::Path) {
    const Vector3 offset = PathAt(r, e);
    v[0] = r.start[0] + offset.x;
    v[1] = r.start[1] + offset.y;
    v[2] = r.start[2] + offset.z;
  } else if (r.quaternion) {
    Put(v, Slerp({r.start[0], r.start[1], r.start[2], r.start[3]}, {r.end[0], r.end[1], r.end[2], r.end[3]}, e));
  } else {
    // Incremental adds one full change for each finished loop. From 0 with a change of 10, halfway
    // through loop 2 on a linear ease gives 0 + 5 + 20 = 25.
    const float steps = r.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
    for (std::uint8_t c = 0; c < r.channels; ++c) v[c] = r.start[c] + r.change[c] * e + r.change[c] * steps;
  }
  Write(r, v);
  return true;
}

void ComputeChange(Record& r) {
  const bool euler = (r.plug == Plug::Rotation || r.plug == Plug::LocalRotation) && !r.quaternion;
  for (std::uint8_t c = 0; c < r.channels; ++c) {
    // Fast takes the short way round on each axis, so 350 to 10 degrees is a change of 20 and not
    // -340. FastBeyond360 keeps the plain difference, so 0 to 360 makes a full turn.
    r.change[c] =
        euler && r.rotateMode == RotateMode::Fast ? ShortestDelta(r.start[c], r.end[c]) : r.end[c] - r.start[c];
  }
}

// Runs once, when the delay has passed, and captures the start value at that moment. A tween set
// up by From already has its start, end and change, so the reading and the relative setting are
// skipped for it. Rewinding leaves `started` set, so a replay uses the same start value and does
// not fire OnStart again.
bool Startup(Record& r) {
  if (!TargetAlive(r)) {
    KillRoot(r);
    return false;
  }
  if (!r.fromSet) {
    Read(r, r.start.data());
    if (r.shape == Shape::Path) {
      BuildPath(r);
    } else if (!r.quaternion) {
      if (r.relative)
        for (std::uint8_t c = 0; c < r.channels; ++c) r.end[c] += r.start[c];
      ComputeChange(r);
    }
  }
  r.started = true;
  Invoke(r.onStart);
  return !r.killed;
}

bool Render(Record& r, double t);

// Fires OnUpdate, OnStepComplete and OnComplete after a record moved.
bool AfterMove(Record& r, const Place& place) {
  Invoke(r.onUpdate);
  if (r.killed) return false;
  const std::int32_t completed = place.done ? std::max(r.loops, place.loop + 1) : place.loop;
  // One OnStepComplete for each loop passed, however long the frame was: moving from loop 0 into
  // loop 2 fires it twice. After a move back, `completed` is the smaller number, so nothing fires
  // and the count is just lowered.
  for (std::int32_t k = r.completedLoops; k < completed; ++k) {
    Invoke(r.onStepComplete);
    if (r.killed) return false;
  }
  r.completedLoops = completed;
  if (place.done && !r.complete) {
    r.complete = true;
    Invoke(r.onComplete);
    if (r.killed) return false;
  } else if (!place.done) {
    r.complete = false;
  }
  return true;
}

// `t` includes the delay. Falling back into the delay after having run puts the start value back
// without firing callbacks; in a first delay the target is left alone.
bool RenderTweener(Record& r, double t) {
  const double local = t - r.delay;
  if (local < 0.0) {
    if (r.started && r.lastRendered >= r.delay) {
      if (!ApplyValue(r, 0, 0.0)) return false;
      r.completedLoops = 0;
      r.complete = false;
    }
    r.lastRendered = t;
    return true;
  }
  if (!r.started && !Startup(r)) return false;
  const Place place = Locate(r, local);
  const double length = LoopLength(r);
  // A zero-length tween has no position to divide by, so it counts as being at the end of its
  // loop.
  if (!ApplyValue(r, place.loop, length > 0.0 ? place.position / length : 1.0)) return false;
  r.lastRendered = t;
  return AfterMove(r, place);
}

// Brings the children of a sequence from head `from` to head `to`.
bool MoveChildren(Record& r, double from, double to) {
  Manager& m = M();
  const std::size_t n = r.items.size();
  // Items are visited in list order, so where two children write the same target the later item
  // wins. A child already at its local time is skipped: once finished it stays at item.length, and
  // writing it again would overwrite the children that follow.
  if (to >= from) {
    for (std::size_t i = 0; i < n; ++i) {
      const SequenceItem& item = r.items[i];
      if (item.isCallback) {
        // The range excludes `from` and includes `to`, and the backward branch mirrors this. A
        // callback exactly at a yoyo turn thus fires on arrival and not again on leaving. A head
        // of -1 stands before the start, so a callback at 0 can fire.
        if (!m.rewinding && item.at > from && item.at <= to) {
          Invoke(item.callback);
          if (r.killed) return false;
        }
        continue;
      }
      if (to < item.at) continue;
      Record& child = At(item.child);
      const double local = std::min(to - item.at, item.length);
      if (child.lastRendered != local && !Render(child, local)) return false;
    }
  } else {
    // Going back runs in reverse order, so with chained moves of one target the earliest child
    // writes last and its start value remains. Children never reached have a lastRendered of -1
    // and are left alone, as they have no start value yet.
    for (std::size_t i = n; i-- > 0;) {
      const SequenceItem& item = r.items[i];
      if (item.isCallback) {
        if (!m.rewinding && item.at >= to && item.at < from) {
          Invoke(item.callback);
          if (r.killed) return false;
        }
        continue;
      }
      Record& child = At(item.child);
      if (child.lastRendered < 0.0) continue;
      const double local = std::clamp(to - item.at, 0.0, item.length);
      if (child.lastRendered != local && !Render(child, local)) return false;
    }
  }
  return !r.killed;
}

// Moves the head without firing the sequence's callback items. The previous flag is restored
// rather than cleared because nested sequences can call this within one another.
bool SilentMove(Record& r, double from, double to) {
  Manager& m = M();
  const bool was = m.rewinding;
  m.rewinding = true;
  const bool alive = MoveChildren(r, from, to);
  m.rewinding = was;
  return alive;
}

bool RenderSequence(Record& r, double t) {
  const double local = t - r.delay;
  if (local < 0.0) {
    if (r.started && r.lastHead > 0.0) {
      if (!SilentMove(r, r.lastHead, 0.0)) return false;
      r.lastHead = -1.0;
      r.renderedLoop = -1;
      r.completedLoops = 0;
      r.complete = false;
    }
    r.lastRendered = t;
    return true;
  }
  if (!r.started) {
    r.started = true;
    Invoke(r.onStart);
    if (r.killed) return false;
  }
  const Place place = Locate(r, local);
  const double length = r.sequenceDuration;
  // The sequence's ease bends the head's path through the timeline; the children then apply their
  // own eases to the local time they get.
  auto headAt = [&](std::int32_t loop, double position) {
    if (length <= 0.0) return 0.0;
    // A linear sequence keeps its time exact (no round trip through a float curve).
    if (!r.easeCurve && r.ease == Ease::Linear) return Backward(r, loop) ? length - position : position;
    const double p = position / length;
    return length * static_cast<double>(EaseOf(r, static_cast<float>(Backward(r, loop) ? 1.0 - p : p)));
  };
  if (r.renderedLoop < 0) {
    r.renderedLoop = 0;
    r.lastHead = -1.0;
  }
  // Loops passed since the last render: finish each, then begin the next.
  std::int32_t guard = 0;
  // Plays every skipped loop to its end, so no child or callback is missed in a long frame. With
  // length 1 and Restart, going from 0.8 to 1.3 moves the head 0.8 to 1, silently back to 0, then
  // from -1 to 0.3. A yoyo keeps its head at the turn instead. The guard bounds the work when
  // loops are tiny and the step is large.
  while (r.renderedLoop < place.loop && guard++ < 100000) {
    const bool back = Backward(r, r.renderedLoop);
    const double loopEnd = back ? 0.0 : length;
    if (!MoveChildren(r, r.lastHead, loopEnd)) return false;
    ++r.renderedLoop;
    if (r.loopType == LoopType::Yoyo) {
      r.lastHead = loopEnd;
    } else {
      if (!SilentMove(r, loopEnd, 0.0)) return false;
      r.lastHead = -1.0;
    }
  }
  const double head = headAt(place.loop, place.position);
  if (!MoveChildren(r, r.lastHead, head)) return false;
  r.lastHead = head;
  r.lastRendered = t;
  return AfterMove(r, place);
}

bool Render(Record& r, double t) { return r.kind == Kind::Tweener ? RenderTweener(r, t) : RenderSequence(r, t); }

// Puts the start value back if the tween had begun to move, then clears the clocks and counters.
// Neither `playing` nor `started` changes; Restart and Rewind set `playing` themselves.
void RewindRecord(Record& r) {
  if (r.started) {
    if (r.kind == Kind::Tweener) {
      if (r.lastRendered >= 0.0) ApplyValue(r, 0, 0.0);
    } else if (r.lastHead > 0.0) {
      SilentMove(r, r.lastHead, 0.0);
    }
  }
  if (r.killed) return;
  r.time = 0.0;
  r.complete = false;
  r.completedLoops = 0;
  r.renderedLoop = -1;
  r.lastHead = -1.0;
  r.lastRendered = -1.0;
}

void CompleteRecord(Record& r) {
  if (r.complete) return;
  // An endless tween has no end to jump to, so it is given one: with 3 loops completed it becomes
  // a tween of 4 and ends there.
  if (r.loops < 0) r.loops = std::max(r.completedLoops, 0) + 1;
  const double length = LoopLength(r);
  r.time = r.delay + length * r.loops;
  Render(r, r.time);
  if (!r.killed) r.playing = false;
}

// Ends a root record that completed, as its settings ask.
void Finish(Record& r) {
  if (r.killed || !r.complete) return;
  r.playing = false;
  if (r.autoKill) MarkKilled(r, true);
}

// Returns whether the root may advance in this frame. Step calls it for paused roots too, so they
// still die with their target or link, and PauseOnDisablePlayOnEnable can set `playing` again.
bool CheckRoot(Record& r) {
  if (!TargetAlive(r)) {
    MarkKilled(r, true);
    return false;
  }
  if (!r.linkRaw) return true;
  if (r.link.expired() || r.linkRaw->IsDestroyed()) {
    MarkKilled(r, true);
    return false;
  }
  const bool active = r.linkRaw->ActiveInHierarchy();
  switch (r.linkBehaviour) {
    case LinkBehaviour::KillOnDestroy:
      return true;
    case LinkBehaviour::KillOnDisable:
      if (!active) MarkKilled(r, true);
      return active;
    case LinkBehaviour::PauseOnDisable:
      if (!active) r.playing = false;
      return active;
    case LinkBehaviour::PauseOnDisablePlayOnEnable:
      if (!active) {
        r.linkPaused = true;
        return false;
      }
      if (r.linkPaused) {
        r.linkPaused = false;
        r.playing = true;
      }
      return true;
    case LinkBehaviour::CompleteAndKillOnDisable:
      if (!active) {
        CompleteRecord(r);
        MarkKilled(r, true);
      }
      return active;
  }
  return true;
}

void Step() {
  Manager& m = M();
  ++m.depth;
  // The count is taken before the loop, so tweens made by callbacks wait for the next frame. The
  // list may grow meanwhile, which is why the id is copied and entries are reached by index.
  const std::size_t n = m.roots.size();
  for (std::size_t i = 0; i < n; ++i) {
    const TweenId id = m.roots[i];
    Record& r = m.pool[id.index];
    if (!r.inUse || r.killed || r.generation != id.generation || r.parent != NoParent) continue;
    if (!CheckRoot(r) || !r.playing) continue;
    r.time += r.unscaled ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    if (Render(r, r.time)) Finish(r);
  }
  --m.depth;
  Settle();
}

// Finds a record that may be controlled directly. For a child it returns nullptr, with a warning
// when `what` is given; the controls that pass nullptr ignore children silently.
Record* Root(TweenId id, const char* what) {
  Record* r = Find(id);
  if (r && r->parent != NoParent) {
    if (what) Debug::LogWarning(std::string(what) + ": a tween inside a sequence is controlled by its sequence.");
    return nullptr;
  }
  return r;
}

// Refusing started and nested sequences keeps item lists fixed while MoveChildren walks them, and
// keeps the length recorded in a parent true.
Record* Building(TweenId id) {
  Record* r = Find(id);
  if (!r || r->kind != Kind::Sequence) {
    Debug::LogError("Sequence: the handle names no sequence.");
    return nullptr;
  }
  if (r->started || r->parent != NoParent) {
    Debug::LogError("Sequence: a sequence cannot change once it has started or was placed in another.");
    return nullptr;
  }
  return r;
}

Record* Placeable(Record& sequence, TweenId id) {
  Record* c = Find(id);
  if (!c) {
    Debug::LogWarning("Sequence: the tween to add is not active.");
    return nullptr;
  }
  // Rejecting the sequence itself and tweens that already have a parent rules out cycles, so
  // RootOf and the recursive kill and release always end.
  if (c == &sequence || c->parent != NoParent || c->started) {
    Debug::LogError("Sequence: a tween can be added once, to one sequence, before it started.");
    return nullptr;
  }
  if (c->loops < 0) {
    Debug::LogWarning("Sequence: endless loops inside a sequence play once.");
    c->loops = 1;
  }
  return c;
}

// For example a 0.2 s delay and 3 loops of 0.5 s take 1.7 s. It needs a finite loop count, which
// Placeable ensures.
double ItemLength(const Record& c) { return c.delay + LoopLength(c) * c.loops; }

// Takes the tween out of the roots and stores its length at this moment. The length stays valid
// because SetLoops and SetDelay are refused once there is a parent.
void PlaceChild(Record& s, Record& c, double at, bool front) {
  c.parent = s.self;
  c.playing = true;
  M().rootsDirty = true;
  const double length = ItemLength(c);
  SequenceItem item{at, length, false, c.self, {}};
  // A prepended item also goes first in the list, so that the list order, which decides whose
  // write wins, agrees with its time.
  if (front) {
    s.items.insert(s.items.begin(), std::move(item));
  } else {
    s.items.push_back(std::move(item));
  }
  s.lastPlaced = at;
  s.sequenceDuration = std::max(s.sequenceDuration, at + length);
  Settle();
}

void Shift(Record& s, double by) {
  for (SequenceItem& item : s.items) item.at += by;
  s.sequenceDuration += by;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Records

Record& NewRecord(Kind kind, TweenId& id) {
  Manager& m = Live();
  std::uint32_t index;
  if (!m.freeList.empty()) {
    index = m.freeList.back();
    m.freeList.pop_back();
  } else {
    index = static_cast<std::uint32_t>(m.pool.size());
    m.pool.emplace_back();
  }
  Record& r = m.pool[index];
  r = Record{};
  r.self = index;
  // A new generation for each use of the slot keeps handles to its previous tween from reaching
  // this one.
  r.generation = NextGeneration();
  r.inUse = true;
  r.kind = kind;
  r.autoKill = m.defaultAutoKill;
  // Linear lets the head follow the clock, so the default ease does not distort the children's
  // timing.
  if (kind == Kind::Sequence) r.ease = Ease::Linear;
  id = TweenId{index, r.generation};
  m.roots.push_back(id);
  return r;
}

Record* Find(TweenId id) {
  Manager& m = Live();
  if (id.generation == 0 || id.index >= m.pool.size()) return nullptr;
  Record& r = m.pool[id.index];
  // A killed record counts as gone even before its release, so a handle used inside its own OnKill
  // does nothing.
  if (!r.inUse || r.killed || r.generation != id.generation) return nullptr;
  return &r;
}

Tween NewTweener(Plug plug, Object* target, std::uint8_t channels, std::uint8_t mask, std::array<float, 4> end,
                 float duration) {
  TweenId id;
  Record& r = NewRecord(Kind::Tweener, id);
  r.plug = plug;
  if (target) {
    r.target = target->weak_from_this();
    r.targetRaw = target;
  }
  r.channels = channels;
  r.mask = mask;
  r.end = end;
  r.duration = std::max(0.0f, duration);
  return Tween(id);
}

// ---------------------------------------------------------------------------------------
// Settings

void SetEase(TweenId id, Ease ease, float overshootOrAmplitude, float period) {
  if (Record* r = Find(id)) {
    r->ease = ease;
    r->overshoot = overshootOrAmplitude;
    r->period = period;
    // A custom curve would win over the named ease, so it has to be removed here.
    r->easeCurve = nullptr;
  }
}

void SetEaseFunction(TweenId id, std::function<float(float)> curve) {
  if (Record* r = Find(id)) r->easeCurve = std::move(curve);
}

void SetLoops(TweenId id, std::int32_t loops, LoopType type) {
  if (Record* r = Root(id, "SetLoops")) {
    // Negative counts become -1, the mark for endless, and 0 becomes 1.
    r->loops = loops < 0 ? -1 : std::max(loops, 1);
    r->loopType = type;
  }
}

void SetDelay(TweenId id, float seconds) {
  if (Record* r = Root(id, "SetDelay")) r->delay = std::max(0.0f, seconds);
}

void SetUpdate(TweenId id, bool unscaled) {
  if (Record* r = Find(id)) r->unscaled = unscaled;
}

void SetAutoKill(TweenId id, bool autoKill) {
  if (Record* r = Find(id)) r->autoKill = autoKill;
}

void SetRelative(TweenId id, bool relative) {
  if (Record* r = Find(id); r && !r->started) r->relative = relative;
}

void SetTarget(TweenId id, Object& target) {
  if (Record* r = Find(id)) {
    r->target = target.weak_from_this();
    r->targetRaw = &target;
  }
}

void SetLink(TweenId id, GameObject& obj, LinkBehaviour behaviour) {
  if (Record* r = Find(id)) {
    r->link = obj.weak_from_this();
    r->linkRaw = &obj;
    r->linkBehaviour = behaviour;
  }
}

// Swaps the roles: the given value becomes the start and the current one the end. With a current
// value of 5 and a relative 2, it starts at 7 and changes by -2. `relative` is ignored for
// quaternions, which cannot be added per channel. The start is written at once, so the target
// shows it even during a delay.
void From(TweenId id, bool relative) {
  Record* r = Find(id);
  if (!r || r->kind != Kind::Tweener || r->started || r->fromSet || r->shape != Shape::Value) return;
  if (!TargetAlive(*r)) {
    KillRoot(*r);
    Settle();
    return;
  }
  std::array<float, 4> current{};
  Read(*r, current.data());
  const std::array<float, 4> given = r->end;
  for (std::uint8_t c = 0; c < 4; ++c) r->start[c] = relative && !r->quaternion ? current[c] + given[c] : given[c];
  r->end = current;
  if (!r->quaternion) ComputeChange(*r);
  r->fromSet = true;
  Write(*r, r->start.data());
}

void SetCallback(TweenId id, CallbackKind kind, std::function<void()> callback) {
  Record* r = Find(id);
  if (!r) return;
  switch (kind) {
    case CallbackKind::Start:
      r->onStart = std::move(callback);
      break;
    case CallbackKind::Update:
      r->onUpdate = std::move(callback);
      break;
    case CallbackKind::StepComplete:
      r->onStepComplete = std::move(callback);
      break;
    case CallbackKind::Complete:
      r->onComplete = std::move(callback);
      break;
    case CallbackKind::Kill:
      r->onKill = std::move(callback);
      break;
  }
}

// ---------------------------------------------------------------------------------------
// Control

void Kill(TweenId id, bool complete) {
  Record* r = Root(id, "Kill");
  if (!r) return;
  // Completing first gives OnComplete before OnKill. If a callback there already killed the tween,
  // MarkKilled returns without firing OnKill twice.
  if (complete) CompleteRecord(*r);
  MarkKilled(*r, true);
  Settle();
}

void Complete(TweenId id) {
  Record* r = Root(id, "Complete");
  if (!r) return;
  CompleteRecord(*r);
  Finish(*r);
  Settle();
}

void Pause(TweenId id) {
  if (Record* r = Root(id, nullptr)) r->playing = false;
}

void Play(TweenId id) {
  // A completed tween stays stopped; it needs Restart, which clears `complete`.
  if (Record* r = Root(id, nullptr); r && !r->complete) r->playing = true;
}

void TogglePause(TweenId id) {
  if (Record* r = Root(id, nullptr); r && !r->complete) r->playing = !r->playing;
}

void Restart(TweenId id) {
  Record* r = Root(id, nullptr);
  if (!r) return;
  RewindRecord(*r);
  if (!r->killed) r->playing = true;
  Settle();
}

void Rewind(TweenId id) {
  Record* r = Root(id, nullptr);
  if (!r) return;
  RewindRecord(*r);
  if (!r->killed) r->playing = false;
  Settle();
}

void Goto(TweenId id, float seconds, bool andPlay) {
  Record* r = Root(id, nullptr);
  if (!r) return;
  const double target = r->delay + std::max(0.0, static_cast<double>(seconds));
  // Loops are caught up going forward, so an earlier time is reached by rewinding to the start and
  // rendering from there.
  if (target < r->time) RewindRecord(*r);
  if (r->killed) return Settle();
  r->time = target;
  // Reaching the end finishes the tween whatever `andPlay` says, so with auto-kill it is killed
  // here.
  if (Render(*r, target) && r->complete) {
    Finish(*r);
  } else if (!r->killed) {
    r->playing = andPlay;
  }
  Settle();
}

// ---------------------------------------------------------------------------------------
// Queries

bool IsActive(TweenId id) { return Find(id) != nullptr; }

bool IsPlaying(TweenId id) {
  const Record* r = Find(id);
  if (!r) return false;
  const Record& root = RootOf(const_cast<Record&>(*r));
  // A child does not run its own clock, so whether it plays depends on its root, including a pause
  // by the link.
  return root.playing && !root.linkPaused && !r->complete;
}

bool IsComplete(TweenId id) {
  const Record* r = Find(id);
  return r && r->complete;
}

float Duration(TweenId id, bool includeLoops) {
  const Record* r = Find(id);
  if (!r) return 0.0f;
  const double length = LoopLength(*r);
  if (!includeLoops) return static_cast<float>(length);
  return r->loops < 0 ? std::numeric_limits<float>::infinity() : static_cast<float>(length * r->loops);
}

float Elapsed(TweenId id, bool includeLoops) {
  const Record* r = Find(id);
  if (!r) return 0.0f;
  // A child's `time` is never advanced; its clock is the local time its sequence last rendered,
  // with -1 (never) read as 0.
  const double clock = r->parent == NoParent ? r->time : std::max(0.0, r->lastRendered);
  const double local = std::max(0.0, clock - r->delay);
  const Place place = Locate(*r, local);
  if (includeLoops) return static_cast<float>(place.loop * LoopLength(*r) + place.position);
  return static_cast<float>(place.position);
}

std::int32_t CompletedLoops(TweenId id) {
  const Record* r = Find(id);
  return r ? r->completedLoops : 0;
}

std::int32_t Loops(TweenId id) {
  const Record* r = Find(id);
  return r ? r->loops : 0;
}

float Delay(TweenId id) {
  const Record* r = Find(id);
  return r ? r->delay : 0.0f;
}

// ---------------------------------------------------------------------------------------
// Sequences

TweenId NewSequence() {
  TweenId id;
  NewRecord(Kind::Sequence, id);
  return id;
}

void Append(TweenId sequence, TweenId tween) {
  Record* s = Building(sequence);
  if (!s) return;
  if (Record* c = Placeable(*s, tween)) PlaceChild(*s, *c, s->sequenceDuration, false);
}

void Join(TweenId sequence, TweenId tween) {
  Record* s = Building(sequence);
  if (!s) return;
  if (Record* c = Placeable(*s, tween)) PlaceChild(*s, *c, s->lastPlaced, false);
}

void Insert(TweenId sequence, float atSeconds, TweenId tween) {
  Record* s = Building(sequence);
  if (!s) return;
  if (Record* c = Placeable(*s, tween)) PlaceChild(*s, *c, std::max(0.0f, atSeconds), false);
}

void Prepend(TweenId sequence, TweenId tween) {
  Record* s = Building(sequence);
  if (!s) return;
  if (Record* c = Placeable(*s, tween)) {
    // Shifting first makes room at the front: prepending 0.5 s to a 1 s sequence moves the items
    // by 0.5 and makes it 1.5 s long, and the new tween then fits at 0 without lengthening it
    // further.
    Shift(*s, ItemLength(*c));
    PlaceChild(*s, *c, 0.0, true);
  }
}

void AppendInterval(TweenId sequence, float seconds) {
  if (Record* s = Building(sequence)) {
    // The interval counts as the last item placed, so a Join after it starts where the interval
    // starts, while an Append goes after it.
    s->lastPlaced = s->sequenceDuration;
    s->sequenceDuration += std::max(0.0f, seconds);
  }
}

void PrependInterval(TweenId sequence, float seconds) {
  if (Record* s = Building(sequence)) Shift(*s, std::max(0.0f, seconds));
}

void AppendCallback(TweenId sequence, std::function<void()> callback) {
  if (Record* s = Building(sequence)) {
    s->items.push_back(SequenceItem{s->sequenceDuration, 0.0, true, 0, std::move(callback)});
    s->lastPlaced = s->sequenceDuration;
  }
}

void InsertCallback(TweenId sequence, float atSeconds, std::function<void()> callback) {
  if (Record* s = Building(sequence)) {
    const double at = std::max(0.0f, atSeconds);
    s->items.push_back(SequenceItem{at, 0.0, true, 0, std::move(callback)});
    // Extends the sequence when the time lies past its end, as the head would otherwise never
    // reach the callback.
    s->sequenceDuration = std::max(s->sequenceDuration, at);
  }
}

// ---------------------------------------------------------------------------------------
// Manager-wide

namespace {
// Returns a copy of the ids, because killing or completing a tween changes the root list and
// callbacks may add to it. Callers look each id up again before acting.
template <class F>
std::vector<TweenId> RootsWhere(F&& match) {
  Manager& m = Live();
  std::vector<TweenId> ids;
  for (TweenId id : m.roots) {
    Record* r = Find(id);
    if (r && r->parent == NoParent && match(*r)) ids.push_back(id);
  }
  return ids;
}
}  // namespace

std::int32_t KillTargets(const Object* target, bool complete) {
  const auto ids = RootsWhere([target](const Record& r) { return !target || r.targetRaw == target; });
  std::int32_t count = 0;
  for (TweenId id : ids) {
    // OnKill or OnComplete of an earlier tween may have ended this one, and then it is not
    // counted.
    if (!Find(id)) continue;
    Kill(id, complete);
    ++count;
  }
  return count;
}

std::int32_t CompleteTargets(const Object& target) {
  const auto ids = RootsWhere([&target](const Record& r) { return r.targetRaw == &target && !r.complete; });
  for (TweenId id : ids) Complete(id);
  return static_cast<std::int32_t>(ids.size());
}

std::int32_t PauseTargets(const Object& target, bool pause) {
  const auto ids = RootsWhere([&target](const Record& r) { return r.targetRaw == &target; });
  for (TweenId id : ids) pause ? Pause(id) : Play(id);
  return static_cast<std::int32_t>(ids.size());
}

bool IsTweening(const Object& target, bool playingOnly) {
  return !RootsWhere([&](const Record& r) {
            return r.targetRaw == &target && (!playingOnly || (r.playing && !r.complete));
          }).empty();
}

std::int32_t CountRoots(bool playingOnly) {
  return static_cast<std::int32_t>(RootsWhere([playingOnly](const Record& r) {
                                     return !playingOnly || (r.playing && !r.complete && !r.linkPaused);
                                   }).size());
}

// The reference leads into the manager, so a caller's assignment changes the default for every
// tween without an ease of its own. The auto-kill default is instead copied into each record when
// it is made, so changing it affects new tweens alone.
Ease& DefaultEase() { return Live().defaultEase; }
bool& DefaultAutoKill() { return Live().defaultAutoKill; }

}  // namespace Engine::Tweening::Detail
