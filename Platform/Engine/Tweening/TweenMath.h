#pragma once
// Internal rotation helpers of the tweens: Euler angles of a rotation (the inverse of
// Quaternion::Euler, in degrees within [0, 360)), spherical interpolation, angle wrapping.

#include <cmath>
#include <numbers>

#include "Platform/Engine/Quaternion.h"
#include "Platform/Engine/Vector3.h"

namespace Engine::Tweening::Detail {

inline float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  // Round-off just below 360 reads as 0.
  return d >= 359.9999f ? 0.0f : d;
}

// The difference b - a taken the short way round, in (-180, 180].
inline float ShortestDelta(float a, float b) {
  float d = std::fmod(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

// Euler angles (x, y, z) in degrees such that Quaternion::Euler(x, y, z) is `q`.
inline Vector3 ToEuler(Quaternion q) {
  constexpr float ToDegrees = 180.0f / std::numbers::pi_v<float>;
  // Rows of the rotation matrix of q = Ry * Rx * Rz.
  const float m12 = 2.0f * (q.y * q.z - q.w * q.x);
  const float sx = std::fmax(-1.0f, std::fmin(1.0f, -m12));
  float x, y, z;
  if (std::fabs(sx) < 0.99999f) {
    const float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    const float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    const float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    x = std::asin(sx);
    y = std::atan2(m02, m22);
    z = std::atan2(m10, m11);
  } else {
    const float m20 = 2.0f * (q.x * q.z - q.w * q.y);
    const float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    x = sx > 0.0f ? std::numbers::pi_v<float> / 2.0f : -std::numbers::pi_v<float> / 2.0f;
    y = std::atan2(-m20, m00);
    z = 0.0f;
  }
  return {Wrap360(x * ToDegrees), Wrap360(y * ToDegrees), Wrap360(z * ToDegrees)};
}

// Spherical interpolation the short way, t not clamped.
inline Quaternion Slerp(Quaternion a, Quaternion b, float t) {
  float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  if (dot < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    dot = -dot;
  }
  float wa, wb;
  if (dot > 0.9995f) {
    wa = 1.0f - t;
    wb = t;
  } else {
    const float theta = std::acos(dot);
    const float sinTheta = std::sin(theta);
    wa = std::sin((1.0f - t) * theta) / sinTheta;
    wb = std::sin(t * theta) / sinTheta;
  }
  Quaternion r{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
  const float m = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
  return m > 0.0f ? Quaternion{r.x / m, r.y / m, r.z / m, r.w / m} : Quaternion::Identity();
}

}  // namespace Engine::Tweening::Detail
