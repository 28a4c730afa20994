/*
 * Plain value arithmetic on two floats: the operators return new vectors and leave their operands
 * unchanged. The arithmetic can run at compile time, except Magnitude, which calls std::sqrt.
 */
#pragma once
// A 2-component vector of single-precision floats (screen points, disc samples).

#include <cmath>

namespace Engine {

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float xValue, float yValue) : x(xValue), y(yValue) {}

  static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
  static constexpr Vector2 One() { return {1.0f, 1.0f}; }

  float Magnitude() const { return std::sqrt(x * x + y * y); }
  // Saves the square root when lengths are only compared: (3, 4) gives 25 here and 5 from
  // Magnitude.
  constexpr float SqrMagnitude() const { return x * x + y * y; }

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  // Exact, without a tolerance.
  constexpr bool operator==(const Vector2&) const = default;

  // The fields, for the engine's registration (EngineTypes.h).
  template <class List>
  static void VisitFields(List& f) {
    f.Public("x", &Vector2::x);
    f.Public("y", &Vector2::y);
  }
};

}  // namespace Engine
