#pragma once
// What an animator reports about a state it plays: which state (by hash, see
// Animator::StringToHash), how far it is (`normalizedTime`: 1 per pass through the clip, so
// 2.5 is halfway through the third loop of a looping clip, and above 1 a one-shot clip that
// ended and holds), the clip's length and the state's speed.

#include <cstdint>
#include <string_view>

namespace Engine {

struct AnimatorStateInfo {
  std::int32_t shortNameHash = 0;
  // The hash of "Base Layer.<name>".
  std::int32_t fullPathHash = 0;
  std::int32_t tagHash = 0;
  float normalizedTime = 0.0f;
  // Seconds of one pass at speed 1.
  float length = 0.0f;
  float speed = 1.0f;
  float speedMultiplier = 1.0f;
  bool loop = false;
  // The state's name (valid while its controller lives).
  std::string_view name;

  // `name` is the state's name or "Base Layer.<name>".
  bool IsName(std::string_view stateName) const;
  bool IsTag(std::string_view tag) const;
};

}  // namespace Engine
