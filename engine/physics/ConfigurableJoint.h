#pragma once
// A six-degree-of-freedom joint from the Rigidbody on its object to another body (or to a
// fixed point in the world): each linear and angular axis is locked, limited or free, with
// an optional spring and damper pulling back to the pose at creation. The physics world
// builds it once both bodies are in the simulation and rebuilds it when they change.

#include <memory>

#include "engine/physics/Physics.h"
#include "engine/reflection/Registry.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"

class btGeneric6DofSpring2Constraint;

namespace Vorn::Engine {

class PhysicsWorld;
class Rigidbody;

enum class AxisFreedom : std::int32_t { Locked, Limited, Free };

class ConfigurableJoint final : public Component {
 public:
  ConfigurableJoint();
  ~ConfigurableJoint() override;

  // Empty: the joint holds its body to the world.
  Ref<Rigidbody> otherBody;
  // Joint frame in the object's local space: origin, primary and secondary axes.
  Vec3 anchor{0};
  Vec3 axis{1, 0, 0};
  Vec3 secondaryAxis{0, 1, 0};

  AxisFreedom linearX = AxisFreedom::Locked;
  AxisFreedom linearY = AxisFreedom::Locked;
  AxisFreedom linearZ = AxisFreedom::Locked;
  AxisFreedom angularX = AxisFreedom::Locked;
  AxisFreedom angularY = AxisFreedom::Locked;
  AxisFreedom angularZ = AxisFreedom::Locked;

  // Limited axes: the linear distance either way, the angles in degrees.
  float linearRange = 0.0f;
  float angularXLower = -45.0f;
  float angularXUpper = 45.0f;
  float angularYRange = 45.0f;
  float angularZRange = 45.0f;

  // Drive towards the pose at creation, on every axis that is not locked (0: none).
  float linearStiffness = 0.0f;
  float linearDamping = 0.0f;
  float angularStiffness = 0.0f;
  float angularDamping = 0.0f;

  // The joint breaks when the force (newtons) or torque it carries exceeds these.
  float breakingForce = Infinity;
  float breakingTorque = Infinity;

  bool IsBroken() const { return _broken; }
  bool IsInWorld() const { return _constraint != nullptr; }
  Rigidbody* Body() const;

  // Re-reads the settings and rebuilds the constraint at the current poses.
  void Rebuild();

  static void Reflect(Reflection::TypeBuilder<ConfigurableJoint>& t);

 protected:
  void BecameEnabled() override;
  void BecameDisabled() override;

 private:
  friend class PhysicsWorld;

  PhysicsWorld* _world = nullptr;
  std::unique_ptr<btGeneric6DofSpring2Constraint> _constraint;
  Rigidbody* _builtA = nullptr;
  Rigidbody* _builtB = nullptr;
  std::uint32_t _generationA = 0;
  std::uint32_t _generationB = 0;
  std::size_t _index = 0;
  bool _pending = true;
  bool _broken = false;
};

}  // namespace Vorn::Engine
