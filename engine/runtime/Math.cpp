#include "engine/runtime/Math.h"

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
  float r = std::fmod(t, length);
  if (r < 0) r += length;
  if (r >= length) r -= length;
  return r;
}

Vec3 ToEuler(const Quat& rotation) {
  // R = Ry * Rx * Rz, built in double from the normalised quaternion; r[row][col].
  double w = rotation.w, x = rotation.x, y = rotation.y, z = rotation.z;
  const double n = std::sqrt(w * w + x * x + y * y + z * z);
  if (!(n > 0)) return Vec3(0);
  w /= n, x /= n, y /= n, z /= n;
  const double r00 = 1 - 2 * (y * y + z * z), r01 = 2 * (x * y - w * z), r02 = 2 * (x * z + w * y);
  const double r12 = 2 * (y * z - w * x);  // of row 1 the angles read only this entry
  const double r20 = 2 * (x * z - w * y), r21 = 2 * (y * z + w * x), r22 = 1 - 2 * (x * x + y * y);

  // Column 2 of R is (sy cx, -sx, cy cx), so y comes from it unless cos x vanishes. At the
  // lock y and z turn about the same axis; the whole turn then goes into y. The other two
  // angles are read from Ry(-y) * R = Rx * Rz, whose entries stay well conditioned however
  // close to the lock x is, so the angles always rebuild the rotation.
  const double ay = std::hypot(r02, r22) > 1e-6 ? std::atan2(r02, r22) : std::atan2(-r20, r00);
  const double cy = std::cos(ay), sy = std::sin(ay);
  const double m00 = cy * r00 - sy * r20;
  const double m01 = cy * r01 - sy * r21;
  const double m22 = sy * r02 + cy * r22;
  const double ax = std::atan2(-r12, m22);
  const double az = std::atan2(-m01, m00);

  Vec3 degrees;
  const double radians[3] = {ax, ay, az};
  for (int i = 0; i < 3; ++i) {
    double d = std::fmod(radians[i] * (180.0 / 3.14159265358979323846), 360.0);
    if (d < 0) d += 360.0;
    float f = static_cast<float>(d);
    // Just below a whole turn reads as no turn, so that tiny negative angles give 0.
    if (f >= 360.0f || 360.0f - f < 1e-4f) f = 0;
    degrees[i] = f;
  }
  return degrees;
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
  const Vec3 u = glm::cross(f, r);
  glm::mat3 basis(r, u, f);
  return glm::normalize(glm::quat_cast(basis));
}

Quat AngleAxis(float degrees, const Vec3& axis) {
  if (glm::length(axis) < Epsilon) return Quat(1, 0, 0, 0);
  return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

float Angle(const Quat& a, const Quat& b) {
  const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return glm::degrees(2.0f * std::acos(d));
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle < 1e-5f) return to;
  return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Vec3 MoveTowards(const Vec3& from, const Vec3& to, float maxDistance) {
  const Vec3 d = to - from;
  const float len = glm::length(d);
  if (len <= maxDistance || len < Epsilon) return to;
  return from + d / len * maxDistance;
}

bool IsFinite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool IsFinite(const Quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace Vorn::Engine::Math
