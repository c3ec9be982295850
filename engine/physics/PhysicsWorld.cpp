// The world itself: creation, gravity and the fixed step (prepare, simulate, write poses
// back, gather contacts).

#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsWorldBullet.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/SceneObject.h"

namespace Vorn::Engine {

using namespace BulletMath;
using namespace PhysicsDetail;

PhysicsWorld::PhysicsWorld(Application& app) : _app(app), _bullet(std::make_unique<Bullet>()) {
  _layerMasks.fill(Layers::All);
  _bullet->filter.owner = this;
  _bullet->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&_bullet->filter);
  _bullet->world.setGravity(ToBt(_gravity));
  // Resting static colliders keep their bounds; moved ones are updated one by one.
  _bullet->world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
  // Scenes are unloaded before the systems go, so normally nothing is left; anything that
  // is gets unhooked without callbacks.
  while (!_joints.empty()) RemoveJoint(*_joints.back());
  while (!_colliders.empty()) RemoveCollider(*_colliders.back(), false);
  while (!_bodies.empty()) RemoveBody(*_bodies.back());
}

PhysicsWorld& PhysicsWorld::Of(Application& app) {
  if (PhysicsWorld* world = app.GetSystem<PhysicsWorld>()) return *world;
  return app.AddSystem<PhysicsWorld>(app);
}

PhysicsWorld* PhysicsWorld::Find(const Application& app) {
  return app.GetSystem<PhysicsWorld>();
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
  if (!Math::IsFinite(gravity)) {
    Log::Error("Physics gravity " + Text(gravity) + " is not finite; it stays " + Text(_gravity));
    return;
  }
  _gravity = gravity;
  _bullet->world.setGravity(ToBt(gravity));
  for (Rigidbody* b : _bodies) {
    if (b->_body && b->_appliedGravity) {
      b->_body->setGravity(ToBt(gravity));
      b->_body->activate();
    }
  }
}

// --- stepping --------------------------------------------------------------------------

void PhysicsWorld::FixedStep(float dt) {
  Simulate(dt);
}

void PhysicsWorld::AfterFixedStep() {
  DeliverEvents();
}

void PhysicsWorld::ObjectDestroyed(SceneObject&) {
  FlushExits();
}

void PhysicsWorld::ObjectActivityChanged(SceneObject&, bool active) {
  if (!active) FlushExits();
}

void PhysicsWorld::Simulate(float dt) {
  if (!(dt > 0) || !std::isfinite(dt)) return;
  if (!_events.empty()) DeliverEvents();
  FlushExits();
  _lastStep = dt;
  Prepare(dt, false);
  _bullet->world.stepSimulation(dt, 0, dt);
  for (ConfigurableJoint* j : _joints) {
    if (j->_constraint && !j->_constraint->isEnabled()) {
      DestroyJointConstraint(*j);
      j->_broken = true;
      Log::Info(j->Describe() + " broke");
      _app.Destroy(*j);
    }
  }
  WriteBack();
  GatherContacts();
  // The step moved bodies and their riding triggers' transforms without their Bullet bounds.
  _queryChanges = NoChangeCount;
  _aabbsStale = true;
}

void PhysicsWorld::WriteBack() {
  for (Rigidbody* b : _bodies) {
    if (!b->_inBullet) continue;
    Transform& t = b->GetTransform();
    if (b->_appliedKinematic) {
      if (!b->_kinematicMoved) continue;
      b->_kinematicMoved = false;
      t.SetPositionAndRotation(b->_lastPosition, b->_lastRotation);
      b->_version = t.Version();
      continue;
    }
    btRigidBody& body = *b->_body;
    if (!body.isActive()) continue;
    const btTransform& pose = body.getWorldTransform();
    const Quat rotation = FromBt(pose.getRotation());
    const Vec3 position = FromBt(pose.getOrigin()) - rotation * b->_comOffset;
    if (!Math::IsFinite(position) || !Math::IsFinite(rotation)) {
      // Never hand a broken pose to the game; put the body back where it was, at rest.
      Log::Error(b->Describe() + ": the simulation produced a pose that is not finite; the body is reset to " +
                 Text(b->_lastPosition));
      const btTransform last = ToBt(b->_lastPosition + b->_lastRotation * b->_comOffset, b->_lastRotation);
      body.setWorldTransform(last);
      body.setInterpolationWorldTransform(last);
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
      continue;
    }
    t.SetPositionAndRotation(position, rotation);
    b->_lastPosition = position;
    b->_lastRotation = rotation;
    b->_version = t.Version();
  }
}

}  // namespace Vorn::Engine
