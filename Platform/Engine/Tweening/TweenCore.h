#pragma once
// Internal: the tweens' records and the manager that steps them. Shortcuts and DOTween make
// records here; everything else goes through the Tween handles.
//
// Records live in a deque (stable addresses) and are reused: a handle names a record by
// index and generation. A killed record is released (its generation moves on) at once when
// no tween code is running, else when the running step or callback ends, so a callback never
// outlives the record it belongs to.

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "Platform/Engine/Object.h"
#include "Platform/Engine/Tweening/Tween.h"
#include "Platform/Engine/Vector3.h"

namespace Engine::Tweening::Detail {

enum class Kind : std::uint8_t { Tweener, Sequence };

// What a tweener writes.
enum class Plug : std::uint8_t {
  Position,          // Transform world position (3)
  LocalPosition,     // Transform local position (3)
  LocalScale,        // Transform local scale (3)
  Rotation,          // Transform world rotation: Euler angles (3) or a quaternion (4)
  LocalRotation,     // Transform local rotation, the same
  AnchoredPosition,  // RectTransform (2)
  SizeDelta,         // RectTransform (2)
  GraphicColor,      // UI::Graphic colour (4)
  ImageFill,         // UI::Image fill amount (1)
  CanvasGroupAlpha,  // UI::CanvasGroup alpha (1)
  SpriteColor,       // SpriteRenderer colour (4)
  MaterialColor,     // Material colour property (4)
  MaterialFloat,     // Material float property (1)
  Custom,            // getter and setter (1 to 4)
};

// How the value moves: from start to end, or as offsets from the start along a path that
// returns to it (punch, shake).
enum class Shape : std::uint8_t { Value, Path };

inline constexpr std::uint32_t NoParent = std::numeric_limits<std::uint32_t>::max();

struct SequenceItem {
  double at = 0.0;
  double length = 0.0;
  bool isCallback = false;
  std::uint32_t child = 0;
  std::function<void()> callback;
};

struct Record {
  std::uint32_t self = 0;  // index in the pool
  std::uint32_t generation = 0;
  bool inUse = false;
  bool killed = false;
  Kind kind = Kind::Tweener;

  // Settings.
  float duration = 0.0f;
  float delay = 0.0f;
  std::int32_t loops = 1;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::Unset;
  float overshoot = -1.0f;
  float period = -1.0f;
  std::function<float(float)> easeCurve;
  bool autoKill = true;
  bool unscaled = false;
  bool relative = false;
  std::uint32_t parent = NoParent;

  // Target and link.
  std::weak_ptr<Object> target;
  Object* targetRaw = nullptr;
  std::weak_ptr<Object> link;
  GameObject* linkRaw = nullptr;
  LinkBehaviour linkBehaviour = LinkBehaviour::KillOnDestroy;
  bool linkPaused = false;

  // Running state. `time` is a root's own clock (delay included); `lastRendered` the local
  // time last shown (-1: never).
  bool playing = true;
  bool started = false;
  bool complete = false;
  double time = 0.0;
  double lastRendered = -1.0;
  std::int32_t completedLoops = 0;

  // Tweener value.
  Plug plug = Plug::Custom;
  Shape shape = Shape::Value;
  std::uint8_t channels = 1;
  std::uint8_t mask = 0xF;  // channels written; the others keep the target's value
  bool quaternion = false;  // rotations: slerp between quaternions
  RotateMode rotateMode = RotateMode::Fast;
  bool fromSet = false;
  std::array<float, 4> start{};
  std::array<float, 4> end{};
  std::array<float, 4> change{};
  std::int32_t propertyId = 0;
  std::function<void(float*)> customGet;
  std::function<void(const float*)> customSet;
  // Path shapes: strength, vibrato, elasticity (punch) or randomness (shake), fade.
  bool shake = false;
  Vector3 strength;
  std::int32_t vibrato = 10;
  float elasticity = 1.0f;
  bool fadeOut = true;
  std::vector<Vector3> path;

  // Sequence.
  std::vector<SequenceItem> items;
  double sequenceDuration = 0.0;
  double lastPlaced = 0.0;
  std::int32_t renderedLoop = -1;
  double lastHead = -1.0;

  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
};

// A new root record of `kind`, registered with the frame loop; `id` receives its handle.
Record& NewRecord(Kind kind, TweenId& id);
// The live record of a handle, or nullptr.
Record* Find(TweenId id);
// A new tweener of `plug` on `target` (nullptr for none) moving `channels` values to `end`.
Tween NewTweener(Plug plug, Object* target, std::uint8_t channels, std::uint8_t mask, std::array<float, 4> end,
                 float duration);

// Manager-wide operations for DOTween.
std::int32_t KillTargets(const Object* target, bool complete);
std::int32_t CompleteTargets(const Object& target);
std::int32_t PauseTargets(const Object& target, bool pause);
bool IsTweening(const Object& target, bool playingOnly);
std::int32_t CountRoots(bool playingOnly);
Ease& DefaultEase();
bool& DefaultAutoKill();

}  // namespace Engine::Tweening::Detail
