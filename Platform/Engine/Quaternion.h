#pragma once
// A rotation as a unit quaternion (x, y, z, w).
//
// `a * b` rotates by b first, then by a; `q * v` rotates the vector v. Euler angles are in
// degrees and are applied about z first, then x, then y, the engine's convention.

#include <cmath>
#include <numbers>

#include "Platform/Engine/Vector3.h"

namespace Engine {

struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float xValue, float yValue, float zValue, float wValue)
      : x(xValue), y(yValue), z(zValue), w(wValue) {}

  static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

  // A rotation of `degrees` about `axis` (normalised here).
  static Quaternion AngleAxis(float degrees, Vector3 axis) {
    const Vector3 n = axis.Normalized();
    const float half = degrees * (std::numbers::pi_v<float> / 180.0f) * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
  }

  static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees) {
    return AngleAxis(yDegrees, Vector3::Up()) * AngleAxis(xDegrees, Vector3::Right()) *
           AngleAxis(zDegrees, Vector3::Forward());
  }

  // The inverse of a unit quaternion (its conjugate).
  constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }

  constexpr Quaternion operator*(const Quaternion& b) const {
    return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
            w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
  }

  constexpr Vector3 operator*(Vector3 v) const {
    // v' = v + 2w (u x v) + 2 u x (u x v), u the vector part.
    const Vector3 u{x, y, z};
    const Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
  }

  constexpr bool operator==(const Quaternion&) const = default;
};

}  // namespace Engine
