/*
 * Expands a seed into a 128-bit state and steps that state to draw numbers. Draws go through
 * Next(), which advances the single state held by Current(), so an added or removed draw shifts
 * the results after it. A state from GetState() handed back to SetState() replays the sequence
 * from that point.
 */
#include "Platform/Engine/Random.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {

namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

Random::State Seeded(std::int32_t seed) {
  // Going through uint32 keeps a negative seed from sign-extending: -1 starts at 4294967295.
  std::uint64_t x = static_cast<std::uint32_t>(seed);
  const std::uint64_t a = SplitMix64(x);
  const std::uint64_t b = SplitMix64(x);
  Random::State s{static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32), static_cast<std::uint32_t>(b),
                  static_cast<std::uint32_t>(b >> 32)};
  if ((s.s0 | s.s1 | s.s2 | s.s3) == 0) s.s0 = 1;  // the one state the generator cannot leave
  return s;
}

Random::State& Current() {
  // Seeded on first use, so drawing before InitState() works.
  static Random::State state = Seeded(Random::DefaultSeed);
  return state;
}

std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// xoshiro128**.
std::uint32_t Next() {
  Random::State& s = Current();
  const std::uint32_t result = Rotl(s.s1 * 5u, 7) * 9u;
  const std::uint32_t t = s.s1 << 9;
  s.s2 ^= s.s0;
  s.s3 ^= s.s1;
  s.s1 ^= s.s2;
  s.s0 ^= s.s3;
  s.s2 ^= t;
  s.s3 = Rotl(s.s3, 11);
  return result;
}

}  // namespace

void Random::InitState(std::int32_t seed) { Current() = Seeded(seed); }

Random::State Random::GetState() { return Current(); }

void Random::SetState(const State& state) {
  Current() = (state.s0 | state.s1 | state.s2 | state.s3) == 0 ? Seeded(DefaultSeed) : state;
}

float Random::Value() {
  // 24 random bits over 2^24 - 1 steps: 0 and 1 both reachable, every value exact.
  return static_cast<float>(Next() >> 8) * (1.0f / 16777215.0f);
}

float Random::Range(float min, float max) {
  const float v = min + (max - min) * Value();
  // Rounding can push v just past an end; ordering the bounds lets min exceed max.
  return std::clamp(v, std::min(min, max), std::max(min, max));
}

std::int32_t Random::Range(std::int32_t min, std::int32_t max) {
  if (max <= min) return min;
  // Widened first, since max - min can overflow 32 bits.
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Scales the draw without modulo: for Range(10, 16), a draw of 2^31 gives offset 3, so 13.
  const std::uint64_t offset = (static_cast<std::uint64_t>(Next()) * span) >> 32;
  return static_cast<std::int32_t>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(offset));
}

Vector2 Random::InsideUnitCircle() {
  const float angle = Value() * 2.0f * std::numbers::pi_v<float>;
  // The root evens out the area: a draw of 0.25 gives radius 0.5, which encloses a quarter of the
  // circle.
  const float radius = std::sqrt(Value());
  return {radius * std::cos(angle), radius * std::sin(angle)};
}

}  // namespace Engine
