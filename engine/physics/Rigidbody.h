#pragma once
// A rigid body: the settings game code reads and writes, and the calls that push it. The
// physics world mirrors it into Bullet at each fixed step: kinematic bodies follow their
// transform (and their velocity), dynamic bodies write their pose back after the step.
// Settings are plain fields; the world notices changes at the next step. Bad values (a
// mass of zero or less, anything not finite) are refused with a log line.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/physics/Physics.h"
#include "engine/reflection/Registry.h"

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

  float mass = 1.0f;
  // Linear and angular drag per second: each step scales the velocity by 1 / (1 + dt * drag).
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;

  // Validated setters; they log and keep the old value for bad input.
  bool SetMass(float value);
  void SetKinematic(bool kinematic) { isKinematic = kinematic; }

  Vec3 Velocity() const;
  void SetVelocity(const Vec3& v);
  Vec3 AngularVelocity() const;  // radians per second, world space
  void SetAngularVelocity(const Vec3& v);

  // Centre of mass in the object's local space. Automatic (the colliders' volume-weighted
  // centre) until set; ResetCenterOfMass returns to automatic.
  Vec3 CenterOfMass() const;
  void SetCenterOfMass(const Vec3& local);
  void ResetCenterOfMass();
  Vec3 WorldCenterOfMass() const;
  // Recomputes the inertia from the shape and mass (the world does it on every change).
  void ResetInertiaTensor();

  // Pose of the body in the simulation (equals the transform between steps).
  Vec3 Position() const;
  Quat Rotation() const;

  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode = ForceMode::Force);
  // A push away from `position`, falling off linearly to nothing at `radius` (0: no
  // falloff). The direction is taken from a point `upwardsModifier` below `position`, which
  // lifts what it throws. Applied at the centre of mass.
  void AddExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);

  // Kinematic bodies travel to the pose over the next step (pushing what is in the way);
  // dynamic bodies are placed there.
  void MovePosition(const Vec3& position);
  void MoveRotation(const Quat& rotation);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  bool IsInWorld() const { return _world != nullptr; }

  static void Reflect(Reflection::TypeBuilder<Rigidbody>& t);

 protected:
  void BecameEnabled() override;
  void BecameDisabled() override;
  void Destroyed() override;

 private:
  friend class PhysicsWorld;
  friend class ConfigurableJoint;

  bool CheckFinite(const Vec3& v, const char* what) const;
  bool CheckMode(ForceMode mode) const;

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

  // What was last applied to Bullet, to notice changes of the plain fields.
  float _appliedMass = 1.0f;
  float _appliedDrag = -1.0f;
  float _appliedAngularDrag = -1.0f;
  float _appliedStep = 0.0f;
  bool _appliedGravity = true;
  bool _appliedKinematic = false;
  RigidbodyConstraints _appliedConstraints = RigidbodyConstraints::None;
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
  bool _hasMovePosition = false;
  bool _hasMoveRotation = false;
  Vec3 _movePosition{0};
  Quat _moveRotation{1, 0, 0, 0};
  Vec3 _lastPosition{0};
  Quat _lastRotation{1, 0, 0, 0};
  std::uint64_t _version = 0;
  bool _sleepRequested = false;
};

}  // namespace Vorn::Engine
