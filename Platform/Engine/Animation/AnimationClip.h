#pragma once
// An animation clip: a named length of animation that a state plays, looping or once, and
// what happens at points of it. The stand-in animates no curves; a clip carries
// - events: at a time, call the method of that name on the components of the animator's
//   object (see AnimationEvents for how methods are found);
// - activation keys: at a time, set the animator's object active or inactive (the engine's
//   "is active" curve: a "Disappear" clip that ends by hiding its window).
// Times are seconds from the start of the clip, clamped to [0, length]; events and keys are
// kept in time order (equal times in the order added).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Engine/Animation/AnimatorStateInfo.h"
#include "Platform/Engine/Object.h"

namespace Engine {

class AnimationClip;

struct AnimationEvent {
  float time = 0.0f;
  std::string functionName;
  float floatParameter = 0.0f;
  std::int32_t intParameter = 0;
  std::string stringParameter;
  // Filled in when the event fires.
  AnimatorStateInfo animatorStateInfo;
  const AnimationClip* clip = nullptr;
};

struct AnimationActiveKey {
  float time = 0.0f;
  bool active = true;
};

class AnimationClip final : public Object {
 public:
  AnimationClip(std::string name, float length, bool loop);

  static std::shared_ptr<AnimationClip> Create(std::string name, float length, bool loop = false);

  float Length() const { return length_; }
  bool IsLooping() const { return loop_; }
  void SetLooping(bool loop) { loop_ = loop; }

  void AddEvent(AnimationEvent event);
  void AddEvent(float time, std::string functionName);
  const std::vector<AnimationEvent>& Events() const { return events_; }

  void AddActiveKey(float time, bool active);
  const std::vector<AnimationActiveKey>& ActiveKeys() const { return activeKeys_; }

 private:
  float length_;
  bool loop_;
  std::vector<AnimationEvent> events_;
  std::vector<AnimationActiveKey> activeKeys_;
};

}  // namespace Engine
