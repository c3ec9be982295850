#pragma once
// The Bullet objects behind a PhysicsWorld and the constants its source files share. Only
// the physics world's own sources include this; callers see Bullet through nothing but
// PhysicsWorld's interface.

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Math.h"

namespace Vorn::Engine {

namespace PhysicsDetail {

// Bullet's user index tells which kind of component owns a simulation object.
inline constexpr int OwnedByCollider = 1;
inline constexpr int OwnedByBody = 2;

// Bullet wants finite rays; 100 km stands in for an unlimited one.
inline constexpr float LongestRay = 1.0e5f;

// A contact counts once the shapes are this close (Bullet keeps points a little apart too).
inline constexpr float CollisionContactDistance = 0.01f;
inline constexpr float TriggerContactDistance = 0.0f;

inline std::string Text(const Vec3& v) {
  std::ostringstream out;
  out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return out.str();
}

// Bullet's damping is a fraction lost per second, applied as (1 - d)^dt; ours is the
// per-step factor 1 / (1 + dt * drag).
inline float DampingFor(float drag, float dt) {
  if (!(drag > 0) || !(dt > 0)) return 0.0f;
  const float perStep = 1.0f / (1.0f + dt * drag);
  return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

inline bool Close(const Vec3& a, const Vec3& b) {
  return glm::length(a - b) < 1e-5f;
}

}  // namespace PhysicsDetail

struct PhysicsWorld::Bullet {
  struct Filter final : btOverlapFilterCallback {
    const PhysicsWorld* owner = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
      const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
      if (!a || !b) return true;
      return owner->PassesFilter(*a, *b);
    }
  };

  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  Filter filter;
};

}  // namespace Vorn::Engine
