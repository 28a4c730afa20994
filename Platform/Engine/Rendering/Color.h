#pragma once
// A colour of four single-precision channels (red, green, blue, alpha), each normally in
// [0, 1]. The default colour is (0, 0, 0, 0), fully transparent black.

#include <algorithm>
#include <cstdint>

namespace Engine {

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

  static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
  static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
  static constexpr Color Yellow() { return {1.0f, 0.92156863f, 0.015686275f, 1.0f}; }

  // The same colour with another alpha.
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

  // a + (b - a) * t per channel, t clamped to [0, 1].
  static constexpr Color Lerp(Color from, Color to, float t) {
    return LerpUnclamped(from, to, std::clamp(t, 0.0f, 1.0f));
  }
  static constexpr Color LerpUnclamped(Color from, Color to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
  }

  constexpr bool operator==(const Color&) const = default;

  // The fields, for the engine's registration (EngineTypes.h): content files write a
  // colour {"r": 1, "g": 0.5, "b": 0, "a": 1}.
  template <class List>
  static void VisitFields(List& f) {
    f.Public("r", &Color::r);
    f.Public("g", &Color::g);
    f.Public("b", &Color::b);
    f.Public("a", &Color::a);
  }
};

// A colour of four 8-bit channels (red, green, blue, alpha, 0 to 255).
struct Color32 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;

  constexpr Color32() = default;
  constexpr Color32(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
      : r(red), g(green), b(blue), a(alpha) {}
  constexpr bool operator==(const Color32&) const = default;

  // Content files write it {"r": 255, "g": 128, "b": 0, "a": 255}.
  template <class List>
  static void VisitFields(List& f) {
    f.Public("r", &Color32::r);
    f.Public("g", &Color32::g);
    f.Public("b", &Color32::b);
    f.Public("a", &Color32::a);
  }
};

}  // namespace Engine
