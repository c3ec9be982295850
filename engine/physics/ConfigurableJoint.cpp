#include "engine/physics/ConfigurableJoint.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletDynamicsCommon.h>

#include "engine/Application.h"
#include "engine/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace Vorn::Engine {

ConfigurableJoint::ConfigurableJoint() = default;

ConfigurableJoint::~ConfigurableJoint() {
  if (_world) _world->RemoveJoint(*this);
}

Rigidbody* ConfigurableJoint::Body() const {
  return OwnerOrNull() ? GetComponent<Rigidbody>() : nullptr;
}

void ConfigurableJoint::Rebuild() {
  _broken = false;
  if (_world) {
    _world->DestroyJointConstraint(*this);
    _pending = true;
    _world->_structureDirty = true;
  }
}

void ConfigurableJoint::BecameEnabled() {
  if (Application* app = App()) PhysicsWorld::Of(*app).AddJoint(*this);
}

void ConfigurableJoint::BecameDisabled() {
  if (_world) _world->RemoveJoint(*this);
}

void ConfigurableJoint::Reflect(Reflection::TypeBuilder<ConfigurableJoint>& t) {
  t.Name("Vorn.Engine.ConfigurableJoint").Base<Component>();
  t.Field("connectedBody", &ConfigurableJoint::connectedBody);
  t.Field("anchor", &ConfigurableJoint::anchor);
  t.Field("axis", &ConfigurableJoint::axis);
  t.Field("secondaryAxis", &ConfigurableJoint::secondaryAxis);
  t.Field("xMotion", &ConfigurableJoint::xMotion);
  t.Field("yMotion", &ConfigurableJoint::yMotion);
  t.Field("zMotion", &ConfigurableJoint::zMotion);
  t.Field("angularXMotion", &ConfigurableJoint::angularXMotion);
  t.Field("angularYMotion", &ConfigurableJoint::angularYMotion);
  t.Field("angularZMotion", &ConfigurableJoint::angularZMotion);
  t.Field("linearLimit", &ConfigurableJoint::linearLimit);
  t.Field("lowAngularXLimit", &ConfigurableJoint::lowAngularXLimit);
  t.Field("highAngularXLimit", &ConfigurableJoint::highAngularXLimit);
  t.Field("angularYLimit", &ConfigurableJoint::angularYLimit);
  t.Field("angularZLimit", &ConfigurableJoint::angularZLimit);
  t.Field("linearSpring", &ConfigurableJoint::linearSpring);
  t.Field("linearDamper", &ConfigurableJoint::linearDamper);
  t.Field("angularSpring", &ConfigurableJoint::angularSpring);
  t.Field("angularDamper", &ConfigurableJoint::angularDamper);
  t.Field("breakForce", &ConfigurableJoint::breakForce);
  t.Field("breakTorque", &ConfigurableJoint::breakTorque);
}

}  // namespace Vorn::Engine
