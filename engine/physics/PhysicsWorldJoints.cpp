// Joints in the simulation: a six-degree-of-freedom constraint built once both bodies are
// in the world, rebuilt when either body is.

#include <algorithm>
#include <cmath>

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldBullet.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/SceneObject.h"

namespace Vorn::Engine {

using namespace BulletMath;
using namespace PhysicsDetail;

// --- joints ----------------------------------------------------------------------------

void PhysicsWorld::BuildJoint(ConfigurableJoint& j) {
  Rigidbody* a = j.Body();
  // Returning with _pending still set makes PrepareJoints try again at the next preparation.
  if (!a || a->_world != this || !a->_body || !a->_inBullet) return;  // waits for its body
  Rigidbody* b = j.otherBody.Get();
  // An otherBody that was never assigned ties the joint to the world; one that was assigned but is
  // gone or not simulated yet keeps the joint waiting.
  if (j.otherBody.WasAssigned() && (!b || b->_world != this || !b->_body || !b->_inBullet)) return;
  if (b == a) {
    Log::Error(j.Describe() + ": a joint cannot connect a body to itself");
    j._pending = false;
    return;
  }
  // Cleared before the checks below, so an unusable axis is logged once and not at every
  // preparation.
  j._pending = false;
  const Transform& t = j.GetTransform();
  const Vec3 anchor = t.TransformPoint(j.anchor);
  Vec3 x = t.TransformDirection(j.axis);
  Vec3 y = t.TransformDirection(j.secondaryAxis);
  if (!Math::IsFinite(anchor) || !Math::IsFinite(x) || !Math::IsFinite(y) || glm::length(x) < Math::Epsilon) {
    Log::Error(j.Describe() + ": anchor or axis is not usable; the joint is left out");
    return;
  }
  x = glm::normalize(x);
  // Removes the part of y that lies along x: x (1, 0, 0) with y (1, 1, 0) leaves (0, 1, 0).
  y = y - x * glm::dot(x, y);
  // The axes were parallel, so y is taken from a world axis that x is not close to. For x = (0, 1,
  // 0) that is Right, giving (1, 0, 0).
  if (glm::length(y) < Math::Epsilon) y = std::abs(x.y) < 0.9f ? Math::Up - x * x.y : Math::Right - x * x.x;
  y = glm::normalize(y);
  const Vec3 z = glm::cross(x, y);
  // btMatrix3x3 takes its values row by row, which puts x, y and z in the columns.
  const btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
  const btTransform frame(basis, ToBt(anchor));

  // Bullet wants the frame relative to each centre of mass. It comes from the current poses, so
  // the pose at build time is the joint's zero.
  const btTransform inA = a->_body->getCenterOfMassTransform().inverse() * frame;
  if (b) {
    const btTransform inB = b->_body->getCenterOfMassTransform().inverse() * frame;
    j._constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*a->_body, *b->_body, inA, inB);
  } else {
    j._constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*a->_body, inA);
  }
  btGeneric6DofSpring2Constraint& c = *j._constraint;
  const AxisFreedom linear[3] = {j.linearX, j.linearY, j.linearZ};
  for (int i = 0; i < 3; ++i) {
    switch (linear[i]) {
      case AxisFreedom::Locked: c.setLimit(i, 0, 0); break;
      case AxisFreedom::Limited: c.setLimit(i, -std::abs(j.linearRange), std::abs(j.linearRange)); break;
      // Bullet treats a lower limit above the upper one as a free axis.
      case AxisFreedom::Free: c.setLimit(i, 1, -1); break;
    }
  }
  const AxisFreedom angular[3] = {j.angularX, j.angularY, j.angularZ};
  const float low[3] = {j.angularXLower, -std::abs(j.angularYRange), -std::abs(j.angularZRange)};
  const float high[3] = {j.angularXUpper, std::abs(j.angularYRange), std::abs(j.angularZRange)};
  for (int i = 0; i < 3; ++i) {
    switch (angular[i]) {
      case AxisFreedom::Locked: c.setLimit(3 + i, 0, 0); break;
      case AxisFreedom::Limited:
        // Sorted, because swapped limits would free the axis: 30 and -45 become -45 to 30 degrees.
        c.setLimit(3 + i, glm::radians(std::min(low[i], high[i])), glm::radians(std::max(low[i], high[i])));
        break;
      case AxisFreedom::Free: c.setLimit(3 + i, 1, -1); break;
    }
  }
  for (int i = 0; i < 6; ++i) {
    const bool isLinear = i < 3;
    const AxisFreedom motion = isLinear ? linear[i] : angular[i - 3];
    const float spring = isLinear ? j.linearStiffness : j.angularStiffness;
    const float damper = isLinear ? j.linearDamping : j.angularDamping;
    if (motion != AxisFreedom::Locked && spring > 0) {
      c.enableSpring(i, true);
      c.setStiffness(i, spring);
      c.setDamping(i, std::max(damper, 0.0f));
    }
  }
  c.setEquilibriumPoint();
  const float breakLimit = std::min(j.breakingForce, j.breakingTorque);
  // Bullet compares impulses, so the smaller limit is multiplied by the step: 100 over 0.02 s
  // gives 2. An infinite limit leaves the joint unbreakable.
  if (std::isfinite(breakLimit) && breakLimit >= 0) c.setBreakingImpulseThreshold(breakLimit * _lastStep);
  // The flag turns off collisions between the two linked bodies.
  _bullet->world.addConstraint(&c, true);
  j._builtA = a;
  j._builtB = b;
  // PrepareJoints compares these with the bodies' current generations to notice a rebuilt body.
  j._generationA = a->_generation;
  j._generationB = b ? b->_generation : 0;
  a->_body->activate(true);
  if (b) b->_body->activate(true);
}

void PhysicsWorld::DestroyJointConstraint(ConfigurableJoint& j) {
  if (!j._constraint) return;
  // The world holds a plain pointer, so the constraint has to leave it before being freed.
  _bullet->world.removeConstraint(j._constraint.get());
  j._constraint.reset();
  j._builtA = j._builtB = nullptr;
}

}  // namespace Vorn::Engine
