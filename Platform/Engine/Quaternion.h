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

  // The rotation that turns the z axis to `forward` and the y axis as near to `upwards` as
  // that allows. A zero `forward` gives the identity; a `forward` along `upwards` keeps the
  // world's x axis as the right axis where it can.
  static Quaternion LookRotation(Vector3 forward, Vector3 upwards = Vector3::Up()) {
    const Vector3 f = forward.Normalized();
    if (f == Vector3::Zero()) return Identity();
    Vector3 r = Vector3::Cross(upwards, f);
    if (r.SqrMagnitude() < 1e-12f) r = Vector3::Cross(-Vector3::Forward(), f);
    if (r.SqrMagnitude() < 1e-12f) r = Vector3::Right();
    r = r.Normalized();
    const Vector3 u = Vector3::Cross(f, r);
    return FromAxes(r, u, f);
  }

  // The rotation whose columns (the images of x, y and z) are the given orthonormal axes.
  static Quaternion FromAxes(Vector3 right, Vector3 up, Vector3 forward) {
    const float m00 = right.x, m10 = right.y, m20 = right.z;
    const float m01 = up.x, m11 = up.y, m21 = up.z;
    const float m02 = forward.x, m12 = forward.y, m22 = forward.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
      const float s = std::sqrt(trace + 1.0f) * 2.0f;
      q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
      const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
      q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
      const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
      q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
      const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
      q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
  }

  // The same rotation with unit length (the identity for a zero quaternion).
  Quaternion Normalized() const {
    const float m = std::sqrt(x * x + y * y + z * z + w * w);
    return m > 1e-12f ? Quaternion{x / m, y / m, z / m, w / m} : Identity();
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

  // The fields, for the engine's registration (EngineTypes.h).
  template <class List>
  static void VisitFields(List& f) {
    f.Public("x", &Quaternion::x);
    f.Public("y", &Quaternion::y);
    f.Public("z", &Quaternion::z);
    f.Public("w", &Quaternion::w);
  }
};

}  // namespace Engine
