/*
 * Holds a clip's events and activation keys in lists sorted by binary search on insertion, so a
 * player can walk both forward in one pass. The state info tests hash the given text and compare
 * hashes, not strings.
 */
#include "Platform/Engine/Animation/AnimationClip.h"

#include <algorithm>

#include "Platform/Engine/Animation/Animator.h"

namespace Engine {

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : Object(std::move(name)), length_(std::max(0.0f, length)), loop_(loop) {}

std::shared_ptr<AnimationClip> AnimationClip::Create(std::string name, float length, bool loop) {
  return std::make_shared<AnimationClip>(std::move(name), length, loop);
}

void AnimationClip::AddEvent(AnimationEvent event) {
  // Clamped before the search, so the position fits the stored time: with length 1, an event given
  // at 5 is stored at 1 and goes behind others already at 1.
  event.time = std::clamp(event.time, 0.0f, length_);
  const auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                                   [](float t, const AnimationEvent& e) { return t < e.time; });
  events_.insert(at, std::move(event));
}

void AnimationClip::AddEvent(float time, std::string functionName) {
  AnimationEvent e;
  e.time = time;
  e.functionName = std::move(functionName);
  AddEvent(std::move(e));
}

void AnimationClip::AddActiveKey(float time, bool active) {
  const AnimationActiveKey key{std::clamp(time, 0.0f, length_), active};
  const auto at = std::upper_bound(activeKeys_.begin(), activeKeys_.end(), key.time,
                                   [](float t, const AnimationActiveKey& k) { return t < k.time; });
  activeKeys_.insert(at, key);
}

bool AnimatorStateInfo::IsName(std::string_view stateName) const {
  const std::int32_t hash = Animator::StringToHash(stateName);
  // Either form of the name is accepted, the short one or the full path.
  return hash == shortNameHash || hash == fullPathHash;
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const { return Animator::StringToHash(tag) == tagHash; }

}  // namespace Engine
