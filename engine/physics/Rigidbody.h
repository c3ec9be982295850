#pragma once
// A rigid body: the settings game code reads and writes, and the calls that push it. The
// physics world mirrors it into Bullet at each fixed step: kinematic bodies follow their
// transform (and their velocity), dynamic bodies write their pose back after the step.
// Each settings setter marks the body changed and the next step applies what was marked.
// Bad values (a mass of zero or less, anything not finite) are refused with a log line.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/reflection/Registry.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace Vorn::Engine {

class Collider;
class PhysicsWorld;

class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  // Settings, applied at the next step. The validated setters log and keep the old value
  // for bad input.
  float Mass() const { return _mass; }
  bool SetMass(float mass);
  // Linear and angular drag per second: each step scales the velocity by 1 / (1 + dt * drag).
  float LinearDrag() const { return _linearDrag; }
  bool SetLinearDrag(float drag);
  float AngularDrag() const { return _angularDrag; }
  bool SetAngularDrag(float drag);
  bool AffectedByGravity() const { return _affectedByGravity; }
  void SetAffectedByGravity(bool affected);
  // Kinematic bodies are moved by their transform and velocity and never feel forces.
  bool Kinematic() const { return _kinematic; }
  void SetKinematic(bool kinematic);
  // World axes the body may not move along or turn about.
  AxisLock LockedAxes() const { return _lockedAxes; }
  void SetLockedAxes(AxisLock locked);

  Vec3 Velocity() const;
  void SetVelocity(const Vec3& v);
  Vec3 AngularVelocity() const;  // radians per second, world space
  void SetAngularVelocity(const Vec3& v);

  // Centre of mass in the object's local space. Automatic (the colliders' volume-weighted
  // centre) until set; UseAutomaticCenterOfMass returns to automatic.
  Vec3 CenterOfMass() const;
  void SetCenterOfMass(const Vec3& local);
  void UseAutomaticCenterOfMass();
  Vec3 CenterOfMassPosition() const;
  // Recomputes the inertia from the shape and mass (the world does it on every change).
  void UpdateInertiaTensor();

  // Pose of the body in the simulation (equals the transform between steps).
  Vec3 Position() const;
  Quat Rotation() const;

  // Pushes at the centre of mass (world or body axes), at a world point, and turning
  // pushes. Kinematic bodies ignore them.
  void ApplyForce(const Vec3& force, PushKind kind = PushKind::ForceOverStep);
  void ApplyLocalForce(const Vec3& force, PushKind kind = PushKind::ForceOverStep);
  void ApplyTorque(const Vec3& torque, PushKind kind = PushKind::ForceOverStep);
  void ApplyLocalTorque(const Vec3& torque, PushKind kind = PushKind::ForceOverStep);
  void ApplyForceAtPoint(const Vec3& force, const Vec3& point, PushKind kind = PushKind::ForceOverStep);
  // A push away from `center`, falling off linearly to nothing at `radius` (0: no
  // falloff). The direction is taken from a point `lift` below `center`, which lifts what it
  // throws. Applied at the centre of mass.
  void ApplyRadialPush(float strength, const Vec3& center, float radius, float lift = 0.0f,
                       PushKind kind = PushKind::ForceOverStep);

  // Kinematic bodies travel to the pose over the next step (pushing what is in the way);
  // dynamic bodies are placed there.
  void TravelTo(const Vec3& position);
  void TurnTo(const Quat& rotation);

  // Deactivation in Bullet's sense: a body at rest stops being simulated (by itself after
  // about two seconds) until something wakes it. Kinematic bodies are never deactivated.
  void Deactivate();
  void Activate();
  bool IsDeactivated() const;

  bool IsInWorld() const { return _world != nullptr; }

  static void Reflect(Reflection::TypeBuilder<Rigidbody>& t);

 protected:
  void BecameEnabled() override;
  void BecameDisabled() override;
  void Destroyed() override;
  // Loading writes the stored settings past the setters.
  void AfterLoad() override { _settingsChanged = true; }

 private:
  friend class PhysicsWorld;
  friend class ConfigurableJoint;

  float _mass = 1.0f;
  float _linearDrag = 0.0f;
  float _angularDrag = 0.05f;
  bool _affectedByGravity = true;
  bool _kinematic = false;
  AxisLock _lockedAxes = AxisLock::None;
  // A setting changed since the last step applied them (a new body applies all).
  bool _settingsChanged = true;

  bool CheckFinite(const Vec3& v, const char* what) const;
  bool CheckKind(PushKind kind) const;

  PhysicsWorld* _world = nullptr;
  std::unique_ptr<btRigidBody> _body;
  std::unique_ptr<btCompoundShape> _compound;
  std::unique_ptr<btCollisionShape> _empty;
  std::vector<Collider*> _parts;     // solid colliders attached to this body
  std::vector<Collider*> _children;  // the built ones, in compound child order
  bool _useCompound = false;
  bool _kinematicMoved = false;
  std::vector<Collider*> _triggers;  // trigger colliders riding along
  std::size_t _index = 0;
  std::uint32_t _generation = 0;  // bumps whenever the Bullet body is rebuilt
  bool _pending = true;
  bool _inBullet = false;
  int _layer = 0;

  // What was last applied to Bullet: a step applies only what differs from it.
  float _appliedMass = 1.0f;
  float _appliedDrag = -1.0f;
  float _appliedAngularDrag = -1.0f;
  float _appliedStep = 0.0f;
  bool _appliedGravity = true;
  bool _appliedKinematic = false;
  AxisLock _appliedLockedAxes = AxisLock::None;
  Vec3 _appliedScale{1};

  // Centre of mass: offset from the object's origin in its rotated (unscaled) frame.
  bool _customCenter = false;
  Vec3 _centerLocal{0};
  Vec3 _comOffset{0};

  // Kinematic motion and values kept while out of the world.
  Vec3 _velocity{0};
  Vec3 _angularVelocity{0};
  Vec3 _preStepVelocity{0};
  Vec3 _angularAcceleration{0};
  bool _hasTravelTarget = false;
  bool _hasTurnTarget = false;
  Vec3 _travelTarget{0};
  Quat _turnTarget{1, 0, 0, 0};
  Vec3 _lastPosition{0};
  Quat _lastRotation{1, 0, 0, 0};
  std::uint64_t _version = 0;
  bool _sleepRequested = false;
};

}  // namespace Vorn::Engine
