#pragma once
// Conversions between our math types (glm) and Bullet's vectors, rotations and poses. Every
// place that hands values to Bullet or reads them back goes through these, so the two
// libraries' component orders (glm's quaternion stores w first) are handled in one spot.

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "engine/runtime/Math.h"

namespace Vorn::Engine::BulletMath {

inline btVector3 ToBt(const Vec3& v) {
  return btVector3(v.x, v.y, v.z);
}
inline Vec3 FromBt(const btVector3& v) {
  return Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const Quat& q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat FromBt(const btQuaternion& q) {
  return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBt(const Vec3& position, const Quat& rotation) {
  return btTransform(ToBt(rotation), ToBt(position));
}

}  // namespace Vorn::Engine::BulletMath
