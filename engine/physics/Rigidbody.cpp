#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <sstream>

#include <btBulletDynamicsCommon.h>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace Vorn::Engine {
namespace {

btVector3 ToBt(const Vec3& v) {
  return btVector3(v.x, v.y, v.z);
}
Vec3 FromBt(const btVector3& v) {
  return Vec3(v.x(), v.y(), v.z());
}

std::string Text(const Vec3& v) {
  std::ostringstream out;
  out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return out.str();
}

}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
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

bool Rigidbody::CheckMode(ForceMode mode) const {
  switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration:
    case ForceMode::Impulse:
    case ForceMode::VelocityChange: return true;
  }
  Log::Error(Describe() + ": unknown force mode " + std::to_string(static_cast<int>(mode)) + "; ignored");
  return false;
}

bool Rigidbody::SetMass(float value) {
  if (!(value > 0) || !std::isfinite(value)) {
    Log::Error(Describe() + ": mass " + std::to_string(value) + " must be a finite number above 0; it stays " +
               std::to_string(mass));
    return false;
  }
  mass = value;
  return true;
}

Vec3 Rigidbody::Velocity() const {
  if (_body && !_appliedKinematic) return FromBt(_body->getLinearVelocity());
  return _velocity;
}

void Rigidbody::SetVelocity(const Vec3& v) {
  if (!CheckFinite(v, "velocity")) return;
  _velocity = v;
  if (_body && !_appliedKinematic) {
    _body->setLinearVelocity(ToBt(v) * _body->getLinearFactor());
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
  for (int i = 0; i < 3; ++i) local[i] = scale[i] != 0 ? local[i] / scale[i] : 0.0f;
  return local;
}

void Rigidbody::SetCenterOfMass(const Vec3& local) {
  if (!CheckFinite(local, "centre of mass")) return;
  _customCenter = true;
  _centerLocal = local;
  if (_world) _world->MarkBodyDirty(*this);
}

void Rigidbody::ResetCenterOfMass() {
  _customCenter = false;
  if (_world) _world->MarkBodyDirty(*this);
}

Vec3 Rigidbody::WorldCenterOfMass() const {
  if (_body && _inBullet) return FromBt(_body->getCenterOfMassPosition());
  return GetTransform().TransformPoint(CenterOfMass());
}

void Rigidbody::ResetInertiaTensor() {
  if (_world) _world->MarkBodyDirty(*this);
}

Vec3 Rigidbody::Position() const {
  return GetTransform().Position();
}
Quat Rigidbody::Rotation() const {
  return GetTransform().Rotation();
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  if (!CheckFinite(force, "force") || !CheckMode(mode)) return;
  if (!_body || _appliedKinematic) return;
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force: _body->applyCentralForce(f); break;
    case ForceMode::Acceleration: _body->applyCentralForce(f * _appliedMass); break;
    case ForceMode::Impulse: _body->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: _body->applyCentralImpulse(f * _appliedMass); break;
  }
  _body->activate();
}

void Rigidbody::AddRelativeForce(const Vec3& force, ForceMode mode) {
  if (!CheckFinite(force, "force")) return;
  AddForce(GetTransform().Rotation() * force, mode);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (!CheckFinite(torque, "torque") || !CheckMode(mode)) return;
  if (!_body || _appliedKinematic) return;
  const btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force: _body->applyTorque(t); break;
    case ForceMode::Impulse: _body->applyTorqueImpulse(t); break;
    case ForceMode::Acceleration: _angularAcceleration += torque; break;
    case ForceMode::VelocityChange:
      _body->setAngularVelocity(_body->getAngularVelocity() + t * _body->getAngularFactor());
      break;
  }
  _body->activate();
}

void Rigidbody::AddRelativeTorque(const Vec3& torque, ForceMode mode) {
  if (!CheckFinite(torque, "torque")) return;
  AddTorque(GetTransform().Rotation() * torque, mode);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode) {
  if (!CheckFinite(force, "force") || !CheckFinite(position, "force position") || !CheckMode(mode)) return;
  if (!_body || _appliedKinematic) return;
  const btVector3 f = ToBt(force);
  const btVector3 rel = ToBt(position) - _body->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force: _body->applyForce(f, rel); break;
    case ForceMode::Acceleration: _body->applyForce(f * _appliedMass, rel); break;
    case ForceMode::Impulse: _body->applyImpulse(f, rel); break;
    case ForceMode::VelocityChange: _body->applyImpulse(f * _appliedMass, rel); break;
  }
  _body->activate();
}

void Rigidbody::AddExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
  if (!std::isfinite(force) || !std::isfinite(radius) || !std::isfinite(upwardsModifier) || radius < 0) {
    Log::Error(Describe() + ": explosion force " + std::to_string(force) + ", radius " + std::to_string(radius) +
               ", upwards modifier " + std::to_string(upwardsModifier) +
               " must be finite with a radius of 0 or more; ignored");
    return;
  }
  if (!CheckFinite(position, "explosion position") || !CheckMode(mode)) return;
  if (!_body || _appliedKinematic) return;
  const Vec3 com = WorldCenterOfMass();
  const float distance = glm::length(com - position);
  if (radius > 0 && distance > radius) return;
  const float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
  const Vec3 from = position - Math::Up * upwardsModifier;
  Vec3 direction = com - from;
  const float length = glm::length(direction);
  direction = length > Math::Epsilon ? direction / length : Math::Up;
  AddForce(direction * (force * falloff), mode);
}

void Rigidbody::MovePosition(const Vec3& position) {
  if (!CheckFinite(position, "position")) return;
  if (_body && _appliedKinematic) {
    _hasMovePosition = true;
    _movePosition = position;
    return;
  }
  GetTransform().SetPosition(position);
}

void Rigidbody::MoveRotation(const Quat& rotation) {
  if (!Math::IsFinite(rotation) || glm::length(rotation) < Math::Epsilon) {
    Log::Error(Describe() + ": rotation is not finite or not a rotation; ignored");
    return;
  }
  const Quat q = glm::normalize(rotation);
  if (_body && _appliedKinematic) {
    _hasMoveRotation = true;
    _moveRotation = q;
    return;
  }
  GetTransform().SetRotation(q);
}

void Rigidbody::Sleep() {
  _sleepRequested = true;
  if (_body && !_appliedKinematic) {
    _body->setLinearVelocity(btVector3(0, 0, 0));
    _body->setAngularVelocity(btVector3(0, 0, 0));
    _body->setActivationState(ISLAND_SLEEPING);
  }
}

void Rigidbody::WakeUp() {
  _sleepRequested = false;
  if (_body) _body->activate(true);
}

bool Rigidbody::IsSleeping() const {
  if (!_body) return _sleepRequested;
  if (_appliedKinematic) return false;
  return _body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Reflect(Reflection::TypeBuilder<Rigidbody>& t) {
  t.Name("Vorn.Engine.Rigidbody").Base<Component>();
  t.Field("mass", &Rigidbody::mass);
  t.Field("drag", &Rigidbody::drag);
  t.Field("angularDrag", &Rigidbody::angularDrag);
  t.Field("useGravity", &Rigidbody::useGravity);
  t.Field("isKinematic", &Rigidbody::isKinematic);
  t.Field("constraints", &Rigidbody::constraints);
}

}  // namespace Vorn::Engine
