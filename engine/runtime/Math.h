#pragma once
// Math types on glm with the engine's conventions: +y up, +z forward, +x right;
// Euler angles in degrees, applied about z, then x, then y.

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace Vorn::Engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  bool operator==(const Color&) const = default;
};

// A half-line from `origin` along `direction`, as pointer picking and physics queries take it.
struct Ray {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

namespace Math {

inline constexpr Vec3 Up{0, 1, 0};
inline constexpr Vec3 Forward{0, 0, 1};
inline constexpr Vec3 Right{1, 0, 0};
inline constexpr float Epsilon = 1e-6f;

// Rotation from Euler angles in degrees: first about z, then about x, then about y.
Quat FromEuler(const Vec3& degrees);
// Euler angles in degrees, each in [0, 360), such that FromEuler gives the rotation back.
Vec3 ToEuler(const Quat& rotation);
// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
// A zero forward gives the identity.
Quat LookRotation(const Vec3& forward, const Vec3& up = Up);
Quat AngleAxis(float degrees, const Vec3& axis);
// Angle between two rotations in degrees.
float Angle(const Quat& a, const Quat& b);
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
Vec3 MoveTowards(const Vec3& from, const Vec3& to, float maxDistance);
bool IsFinite(const Vec3& v);
bool IsFinite(const Quat& q);
float Repeat(float t, float length);

}  // namespace Math
}  // namespace Vorn::Engine
