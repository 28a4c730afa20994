#pragma once
// The engine's one random generator (xoshiro128**), seeded so that a run repeats exactly.
// The same seed gives the same sequence on every machine: the mapping from the generator's
// bits to numbers is the engine's own, not the standard library's distributions.
// Main thread only.

#include <cstdint>

#include "Platform/Engine/Vector2.h"

namespace Engine {

class Random {
 public:
  struct State {
    std::uint32_t s0, s1, s2, s3;
    bool operator==(const State&) const = default;
  };

  // The default seed the engine starts (and resets) with.
  static constexpr std::int32_t DefaultSeed = 12345;

  static void InitState(std::int32_t seed);
  static State GetState();
  static void SetState(const State& state);

  // A float in [0, 1], both ends included.
  static float Value();
  // A float in [min, max], both ends included.
  static float Range(float min, float max);
  // An integer in [min, max), the upper end excluded; `min` when max <= min.
  static std::int32_t Range(std::int32_t min, std::int32_t max);
  // A point inside the circle of radius 1 (uniform over its area).
  static Vector2 InsideUnitCircle();
};

}  // namespace Engine
