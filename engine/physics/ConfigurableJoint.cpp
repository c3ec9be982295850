/*
 * Connects a joint component to the physics world and describes its settings for reflection.
 * Enabling registers the joint with the world, while disabling or destroying it takes it out. No
 * constraint is built here: Rebuild only drops the current one and marks the joint pending,
 * leaving construction to the world's preparation.
 */
#include "engine/physics/ConfigurableJoint.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletDynamicsCommon.h>

#include "engine/json/Json.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/SceneObject.h"

namespace Vorn::Engine {

ConfigurableJoint::ConfigurableJoint() = default;

ConfigurableJoint::~ConfigurableJoint() {
  // Covers a joint destroyed while still registered, since the world keeps raw pointers to its
  // joints.
  if (_world) _world->RemoveJoint(*this);
}

// Null when the joint has no owner yet or its object has no Rigidbody.
Rigidbody* ConfigurableJoint::Body() const {
  return OwnerOrNull() ? GetComponent<Rigidbody>() : nullptr;
}

// Outside a world this only clears the broken flag.
void ConfigurableJoint::Rebuild() {
  _broken = false;
  if (_world) {
    _world->DestroyJointConstraint(*this);
    _pending = true;
    // Tells the world that its structure changed, in addition to the joint's own pending mark.
    _world->_structureDirty = true;
  }
}

void ConfigurableJoint::BecameEnabled() {
  // Of creates the world on first use; without an application the joint stays unregistered.
  if (Application* app = App()) PhysicsWorld::Of(*app).AddJoint(*this);
}

void ConfigurableJoint::BecameDisabled() {
  if (_world) _world->RemoveJoint(*this);
}

void ConfigurableJoint::Reflect(Reflection::TypeBuilder<ConfigurableJoint>& t) {
  t.Base<Component>();
  t.Field("otherBody", &ConfigurableJoint::otherBody);
  t.Field("anchor", &ConfigurableJoint::anchor).With(Json::Finite());
  t.Field("axis", &ConfigurableJoint::axis).With(Json::Finite());
  t.Field("secondaryAxis", &ConfigurableJoint::secondaryAxis).With(Json::Finite());
  t.Field("linearX", &ConfigurableJoint::linearX);
  t.Field("linearY", &ConfigurableJoint::linearY);
  t.Field("linearZ", &ConfigurableJoint::linearZ);
  t.Field("angularX", &ConfigurableJoint::angularX);
  t.Field("angularY", &ConfigurableJoint::angularY);
  t.Field("angularZ", &ConfigurableJoint::angularZ);
  t.Field("linearRange", &ConfigurableJoint::linearRange).AtLeast(0);
  // X takes separate signed bounds, by default -45 to 45 degrees, whereas Y and Z each take one
  // non-negative range.
  t.Field("angularXLower", &ConfigurableJoint::angularXLower).Range(-180, 180);
  t.Field("angularXUpper", &ConfigurableJoint::angularXUpper).Range(-180, 180);
  t.Field("angularYRange", &ConfigurableJoint::angularYRange).Range(0, 180);
  t.Field("angularZRange", &ConfigurableJoint::angularZRange).Range(0, 180);
  t.Field("linearStiffness", &ConfigurableJoint::linearStiffness).AtLeast(0);
  t.Field("linearDamping", &ConfigurableJoint::linearDamping).AtLeast(0);
  t.Field("angularStiffness", &ConfigurableJoint::angularStiffness).AtLeast(0);
  t.Field("angularDamping", &ConfigurableJoint::angularDamping).AtLeast(0);
  // Unlike the vectors above, the breaking limits carry no finite check, because their default is
  // infinity.
  t.Field("breakingForce", &ConfigurableJoint::breakingForce);
  t.Field("breakingTorque", &ConfigurableJoint::breakingTorque);
  t.InternalFrom(&ConfigurableJoint::_world);
}

}  // namespace Vorn::Engine
