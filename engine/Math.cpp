/*
 * Converts between rotations and angles and steps values toward a target, on top of glm. Angles
 * are degrees at the interface and radians inside. FromEuler and ToEuler share one order, a turn
 * about z, then x, then y, so a change to one must be mirrored in the other.
 */
#include "engine/Math.h"

#include <algorithm>
#include <cmath>

namespace Vorn::Engine::Math {

Quat FromEuler(const Vec3& degrees) {
  const Vec3 r = glm::radians(degrees);
  const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
  return qy * qx * qz;
}

float Repeat(float t, float length) {
  // fmod keeps the sign of t: -30 over 360 leaves -30, which becomes 330. A tiny negative
  // remainder can round up to length itself once length is added, so the last test brings it back
  // to 0.
  float r = std::fmod(t, length);
  if (r < 0) r += length;
  if (r >= length) r -= length;
  return r;
}

Vec3 ToEuler(const Quat& rotation) {
  // R = Ry * Rx * Rz. Row 1, column 2 of R is -sin(x).
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  // glm is column-major: m[col][row].
  const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: put everything into y.
    z = 0;
    // With x at 90 degrees, y and z turn about the same axis and their difference alone matters: x
    // 90, y 30, z 10 comes back as x 90, y 20, z 0.
    y = std::atan2(-m[0][2], m[0][0]);
  }
  Vec3 deg = glm::degrees(Vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    deg[i] = Repeat(deg[i], 360.0f);
    if (std::abs(deg[i] - 360.0f) < 1e-4f) deg[i] = 0;
  }
  return deg;
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  if (glm::length(forward) < Epsilon) return Quat(1, 0, 0, 0);
  const Vec3 f = glm::normalize(forward);
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < Epsilon) {
    // Forward is parallel to up: pick any right that is perpendicular.
    r = glm::cross(std::abs(f.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), f);
  }
  r = glm::normalize(r);
  // The given up need not be perpendicular to forward, so it is rebuilt here. The columns are the
  // images of x, y and z, so +z turns to forward.
  const Vec3 u = glm::cross(f, r);
  glm::mat3 basis(r, u, f);
  return glm::normalize(glm::quat_cast(basis));
}

Quat AngleAxis(float degrees, const Vec3& axis) {
  if (glm::length(axis) < Epsilon) return Quat(1, 0, 0, 0);
  return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

float Angle(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, hence the absolute value. Rounding can push the dot product
  // above 1, where acos gives NaN.
  const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return glm::degrees(2.0f * std::acos(d));
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle < 1e-5f) return to;
  // The step is a share of the whole angle: 30 of 90 degrees gives a third, and a larger limit
  // stops at the target.
  return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Vec3 MoveTowards(const Vec3& from, const Vec3& to, float maxDistance) {
  const Vec3 d = to - from;
  const float len = glm::length(d);
  if (len <= maxDistance || len < Epsilon) return to;
  return from + d / len * maxDistance;
}

bool IsFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool IsFinite(const Quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace Vorn::Engine::Math
