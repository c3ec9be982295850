#pragma once
// Plain types shared by the physics service and its callers: force modes, query options,
// contact records handed to collision callbacks and ray-cast results. No Bullet here, so
// game code includes this without the simulation library's headers.

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/runtime/Math.h"
#include "engine/runtime/Object.h"

namespace Vorn::Engine {

class Collider;
class Rigidbody;
class SceneObject;

namespace Layers {
inline constexpr int Count = 32;
inline constexpr std::uint32_t All = 0xFFFFFFFFu;
inline constexpr std::uint32_t Mask(int layer) {
  return 1u << static_cast<unsigned>(layer);
}
}  // namespace Layers

// How the Apply... calls of a body read their vector.
enum class PushKind {
  ForceOverStep,         // newtons, spread over the next step: dv = f * dt / m
  AccelerationOverStep,  // the same without the mass: dv = a * dt
  Impulse,               // at once: dv = f / m
  VelocityDelta,         // at once, without the mass: dv = v
};

// Whether a query reports trigger colliders.
enum class TriggerFilter { Exclude, Include };

// Axes a body may not move along or turn about, in world space. Bit flags.
enum class AxisLock : std::int32_t {
  None = 0,
  LinearX = 1 << 1,
  LinearY = 1 << 2,
  LinearZ = 1 << 3,
  AngularX = 1 << 4,
  AngularY = 1 << 5,
  AngularZ = 1 << 6,
  Linear = (1 << 1) | (1 << 2) | (1 << 3),
  Angular = (1 << 4) | (1 << 5) | (1 << 6),
  All = Linear | Angular,
};
inline constexpr AxisLock operator|(AxisLock a, AxisLock b) {
  return static_cast<AxisLock>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
inline constexpr bool HasFlag(AxisLock set, AxisLock flag) {
  return (static_cast<std::int32_t>(set) & static_cast<std::int32_t>(flag)) == static_cast<std::int32_t>(flag);
}

// One point of contact as the receiving side sees it: the normal points from the other
// collider towards the receiver; separation is negative while they penetrate.
struct ContactPoint {
  Vec3 point{0};
  Vec3 normal{0, 1, 0};
  float separation = 0;
};

// What a collision callback receives. The named collider, body and object are the OTHER
// side; `ownCollider` is the receiver's own collider of the pair. Exit callbacks carry no
// contacts. A stored copy stays safe: the references read as empty once their objects go.
struct Collision {
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;
  Ref<SceneObject> sceneObject;
  Ref<Collider> ownCollider;
  // Velocity of the receiver relative to the other side just before the step, at the
  // bodies' centres (a ball falling onto a floor sees its own downward speed).
  Vec3 relativeVelocity{0};
  std::vector<ContactPoint> contacts;

  std::size_t ContactCount() const { return contacts.size(); }
  const ContactPoint& ContactAt(std::size_t index) const { return contacts.at(index); }
};

struct RayHit {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  SceneObject* sceneObject = nullptr;
  Vec3 point{0};
  Vec3 normal{0};
  float distance = 0;
};

inline constexpr float Infinity = std::numeric_limits<float>::infinity();

}  // namespace Vorn::Engine
