/*
 * Gives scene code control over one simulated body and keeps its settings while no Bullet body
 * exists. Enabling registers it with the physics world, whose next preparation builds the Bullet
 * body; disabling or destruction takes it out again. Mass, drag, gravity, kinematic and lock
 * setters only store a value and raise a mark for the world to act on, while velocities and pushes
 * go straight to a dynamic body. Methods branch on the applied kinematic state, not the requested
 * one, so a switch does not show until the world has applied it. Pushes on a missing or kinematic
 * body are dropped, not queued.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <sstream>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/SceneObject.h"

namespace Vorn::Engine {

using namespace BulletMath;

namespace {

std::string Text(const Vec3& v) {
  std::ostringstream out;
  out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return out.str();
}

}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  // RemoveBody clears _world, so a body already disabled is not removed twice.
  if (_world) _world->RemoveBody(*this);
}

void Rigidbody::BecameEnabled() {
  if (Application* app = App()) PhysicsWorld::Of(*app).AddBody(*this);
}

void Rigidbody::BecameDisabled() {
  if (_world) _world->RemoveBody(*this);
}

void Rigidbody::Destroyed() {
  if (Application* app = App()) {
    if (PhysicsWorld* world = PhysicsWorld::Find(*app)) world->FlushExits();
  }
}

bool Rigidbody::CheckFinite(const Vec3& v, const char* what) const {
  if (Math::IsFinite(v)) return true;
  Log::Error(Describe() + ": " + what + " " + Text(v) + " is not finite; ignored");
  return false;
}

bool Rigidbody::CheckKind(PushKind kind) const {
  switch (kind) {
    case PushKind::ForceOverStep:
    case PushKind::AccelerationOverStep:
    case PushKind::Impulse:
    case PushKind::VelocityDelta: return true;
  }
  // Reached only by a value cast from outside the enum, since each named kind returns above.
  Log::Error(Describe() + ": unknown push kind " + std::to_string(static_cast<int>(kind)) + "; ignored");
  return false;
}

bool Rigidbody::SetMass(float mass) {
  // The negated test also refuses NaN. Zero must not get through, because Bullet takes a mass of 0
  // to mean a static body.
  if (!(mass > 0) || !std::isfinite(mass)) {
    Log::Error(Describe() + ": mass " + std::to_string(mass) + " must be a finite number above 0; it stays " +
               std::to_string(_mass));
    return false;
  }
  _mass = mass;
  _settingsChanged = true;
  return true;
}

bool Rigidbody::SetLinearDrag(float drag) {
  if (!std::isfinite(drag) || drag < 0) {
    Log::Error(Describe() + ": drag " + std::to_string(drag) + " must be 0 or more; it stays " +
               std::to_string(_linearDrag));
    return false;
  }
  _linearDrag = drag;
  _settingsChanged = true;
  return true;
}

bool Rigidbody::SetAngularDrag(float drag) {
  if (!std::isfinite(drag) || drag < 0) {
    Log::Error(Describe() + ": angular drag " + std::to_string(drag) + " must be 0 or more; it stays " +
               std::to_string(_angularDrag));
    return false;
  }
  _angularDrag = drag;
  _settingsChanged = true;
  return true;
}

void Rigidbody::SetAffectedByGravity(bool affected) {
  _affectedByGravity = affected;
  _settingsChanged = true;
}

void Rigidbody::SetKinematic(bool kinematic) {
  _kinematic = kinematic;
  _settingsChanged = true;
}

void Rigidbody::SetLockedAxes(AxisLock locked) {
  _lockedAxes = locked;
  _settingsChanged = true;
}

Vec3 Rigidbody::Velocity() const {
  // Bullet changes a dynamic body's velocity as it simulates, so the live value is read; the
  // stored one answers for a body that is kinematic or not built.
  if (_body && !_appliedKinematic) return FromBt(_body->getLinearVelocity());
  return _velocity;
}

void Rigidbody::SetVelocity(const Vec3& v) {
  if (!CheckFinite(v, "velocity")) return;
  _velocity = v;
  if (_body && !_appliedKinematic) {
    // The factor is 0 on a locked axis, so (3, 4, 5) with factor (1, 0, 1) becomes (3, 0, 5).
    _body->setLinearVelocity(ToBt(v) * _body->getLinearFactor());
    // Setting zero does not wake a sleeping body.
    if (v != Vec3(0)) _body->activate();
  }
}

Vec3 Rigidbody::AngularVelocity() const {
  if (_body && !_appliedKinematic) return FromBt(_body->getAngularVelocity());
  return _angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vec3& v) {
  if (!CheckFinite(v, "angular velocity")) return;
  _angularVelocity = v;
  if (_body && !_appliedKinematic) {
    _body->setAngularVelocity(ToBt(v) * _body->getAngularFactor());
    if (v != Vec3(0)) _body->activate();
  }
}

Vec3 Rigidbody::CenterOfMass() const {
  if (_customCenter) return _centerLocal;
  const Vec3 scale = GetTransform().LossyScale();
  Vec3 local = _comOffset;
  // The offset has the scale in it, so it is divided out to get a local point: 2 at scale 4 gives
  // 0.5. An axis scaled to 0 gives 0 instead of a division by zero.
  for (int i = 0; i < 3; ++i) local[i] = scale[i] != 0 ? local[i] / scale[i] : 0.0f;
  return local;
}

void Rigidbody::SetCenterOfMass(const Vec3& local) {
  if (!CheckFinite(local, "centre of mass")) return;
  _customCenter = true;
  _centerLocal = local;
  // The centre takes effect when the world rebuilds the body at a later preparation, not within
  // this call.
  if (_world) _world->MarkBodyDirty(*this);
}

void Rigidbody::UseAutomaticCenterOfMass() {
  _customCenter = false;
  if (_world) _world->MarkBodyDirty(*this);
}

Vec3 Rigidbody::CenterOfMassPosition() const {
  if (_body && _inBullet) return FromBt(_body->getCenterOfMassPosition());
  return GetTransform().TransformPoint(CenterOfMass());
}

void Rigidbody::UpdateInertiaTensor() {
  if (_world) _world->MarkBodyDirty(*this);
}

Vec3 Rigidbody::Position() const {
  return GetTransform().Position();
}
Quat Rigidbody::Rotation() const {
  return GetTransform().Rotation();
}

void Rigidbody::ApplyForce(const Vec3& force, PushKind kind) {
  if (!CheckFinite(force, "force") || !CheckKind(kind)) return;
  if (!_body || _appliedKinematic) return;
  const btVector3 f = ToBt(force);
  // Forces add up in Bullet until the step, while impulses change the velocity at once. The two
  // mass-independent kinds are multiplied by the applied mass so that Bullet's division cancels
  // it: a velocity change of 3 at mass 2 is an impulse of 6.
  switch (kind) {
    case PushKind::ForceOverStep: _body->applyCentralForce(f); break;
    case PushKind::AccelerationOverStep: _body->applyCentralForce(f * _appliedMass); break;
    case PushKind::Impulse: _body->applyCentralImpulse(f); break;
    case PushKind::VelocityDelta: _body->applyCentralImpulse(f * _appliedMass); break;
  }
  _body->activate();
}

void Rigidbody::ApplyLocalForce(const Vec3& force, PushKind kind) {
  // Checked before rotating, so the log shows the vector the caller passed.
  if (!CheckFinite(force, "force")) return;
  ApplyForce(GetTransform().Rotation() * force, kind);
}

void Rigidbody::ApplyTorque(const Vec3& torque, PushKind kind) {
  if (!CheckFinite(torque, "torque") || !CheckKind(kind)) return;
  if (!_body || _appliedKinematic) return;
  const btVector3 t = ToBt(torque);
  switch (kind) {
    case PushKind::ForceOverStep: _body->applyTorque(t); break;
    case PushKind::Impulse: _body->applyTorqueImpulse(t); break;
    // Bullet accepts torques, and turning an acceleration into one takes the inertia. It is only
    // summed here: from zero, two calls with (0, 1, 0) leave (0, 2, 0).
    case PushKind::AccelerationOverStep: _angularAcceleration += torque; break;
    case PushKind::VelocityDelta:
      // Adds to the velocity directly, so inertia plays no part; the factor keeps locked axes
      // still.
      _body->setAngularVelocity(_body->getAngularVelocity() + t * _body->getAngularFactor());
      break;
  }
  _body->activate();
}

void Rigidbody::ApplyLocalTorque(const Vec3& torque, PushKind kind) {
  if (!CheckFinite(torque, "torque")) return;
  ApplyTorque(GetTransform().Rotation() * torque, kind);
}

void Rigidbody::ApplyForceAtPoint(const Vec3& force, const Vec3& point, PushKind kind) {
  if (!CheckFinite(force, "force") || !CheckFinite(point, "force point") || !CheckKind(kind)) return;
  if (!_body || _appliedKinematic) return;
  const btVector3 f = ToBt(force);
  // Bullet expects the point as an offset from the centre of mass in world axes; this arm is what
  // adds spin to the push.
  const btVector3 rel = ToBt(point) - _body->getCenterOfMassPosition();
  switch (kind) {
    case PushKind::ForceOverStep: _body->applyForce(f, rel); break;
    case PushKind::AccelerationOverStep: _body->applyForce(f * _appliedMass, rel); break;
    case PushKind::Impulse: _body->applyImpulse(f, rel); break;
    case PushKind::VelocityDelta: _body->applyImpulse(f * _appliedMass, rel); break;
  }
  _body->activate();
}

void Rigidbody::ApplyRadialPush(float strength, const Vec3& center, float radius, float lift, PushKind kind) {
  if (!std::isfinite(strength) || !std::isfinite(radius) || !std::isfinite(lift) || radius < 0) {
    Log::Error(Describe() + ": radial push of strength " + std::to_string(strength) + ", radius " +
               std::to_string(radius) + ", lift " + std::to_string(lift) +
               " must be finite with a radius of 0 or more; ignored");
    return;
  }
  if (!CheckFinite(center, "radial push centre") || !CheckKind(kind)) return;
  if (!_body || _appliedKinematic) return;
  const Vec3 com = CenterOfMassPosition();
  const float distance = glm::length(com - center);
  // A radius of 0 means no limit and no falloff.
  if (radius > 0 && distance > radius) return;
  // Falls in a straight line from full strength at the centre to 0 at the radius: distance 4 of 10
  // leaves 0.6, so strength 50 pushes with 30.
  const float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
  // Lift lowers only the point the direction is measured from; the falloff keeps the real centre.
  // With the centre at the origin, lift 4 and the body at (3, 0, 0), the direction is (0.6, 0.8,
  // 0).
  const Vec3 from = center - Math::Up * lift;
  Vec3 direction = com - from;
  const float length = glm::length(direction);
  // A body right at the lowered point has no direction away from it and is pushed straight up.
  direction = length > Math::Epsilon ? direction / length : Math::Up;
  ApplyForce(direction * (strength * falloff), kind);
}

void Rigidbody::TravelTo(const Vec3& position) {
  if (!CheckFinite(position, "position")) return;
  if (_body && _appliedKinematic) {
    // A kinematic body only records the target, and a later call replaces it. Otherwise the
    // transform jumps at once, and the next preparation carries the new pose to Bullet.
    _hasTravelTarget = true;
    _travelTarget = position;
    return;
  }
  GetTransform().SetPosition(position);
}

void Rigidbody::TurnTo(const Quat& rotation) {
  // A quaternion of almost no length cannot be normalized into a rotation.
  if (!Math::IsFinite(rotation) || glm::length(rotation) < Math::Epsilon) {
    Log::Error(Describe() + ": rotation is not finite or not a rotation; ignored");
    return;
  }
  const Quat q = glm::normalize(rotation);
  if (_body && _appliedKinematic) {
    _hasTurnTarget = true;
    _turnTarget = q;
    return;
  }
  GetTransform().SetRotation(q);
}

void Rigidbody::Deactivate() {
  // Stored even without a Bullet body, so that IsDeactivated can answer from it until one exists.
  _sleepRequested = true;
  if (_body && !_appliedKinematic) {
    // Cleared so that the body does not wake later with its old motion.
    _body->setLinearVelocity(btVector3(0, 0, 0));
    _body->setAngularVelocity(btVector3(0, 0, 0));
    _body->setActivationState(ISLAND_SLEEPING);
  }
}

void Rigidbody::Activate() {
  _sleepRequested = false;
  if (_body) _body->activate(true);
}

bool Rigidbody::IsDeactivated() const {
  if (!_body) return _sleepRequested;
  if (_appliedKinematic) return false;
  return _body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Reflect(Reflection::TypeBuilder<Rigidbody>& t) {
  t.Base<Component>();
  // Fields are bound directly and not through the setters, so these limits repeat the setters'
  // checks and should change together with them.
  t.Field("mass", &Rigidbody::_mass).Above(0);
  t.Field("linearDrag", &Rigidbody::_linearDrag).AtLeast(0);
  t.Field("angularDrag", &Rigidbody::_angularDrag).AtLeast(0);
  t.Field("affectedByGravity", &Rigidbody::_affectedByGravity);
  t.Field("kinematic", &Rigidbody::_kinematic);
  t.Field("lockedAxes", &Rigidbody::_lockedAxes);
  t.InternalFrom(&Rigidbody::_settingsChanged);
}

}  // namespace Vorn::Engine
