// Bodies in the simulation: building a body with its compound of parts, applying its
// settings, and mirroring its pose from the transform.

#include <algorithm>
#include <vector>

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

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

// Keeps a Bullet rigid body in step with its Rigidbody component. Building assembles the part
// shapes around a centre of mass, creates or reuses the body, applies the settings and inserts it.
// The settings pass compares the wanted values with their _applied copies and redoes only what
// differs. The pose sync carries transform changes, and for kinematic bodies the travel of a step,
// into Bullet. Bullet's pose sits at the centre of mass, so a pose handed to it must include the
// rotated _comOffset. World membership goes through _inBullet, which makes removing and adding
// harmless to repeat.
void PhysicsWorld::RemoveBodyFromBullet(Rigidbody& b) {
  if (!b._inBullet) return;
  _bullet->world.removeRigidBody(b._body.get());
  b._inBullet = false;
}

// Group 1 against mask -1 matches every object added with the same values, so Bullet's filter bits
// exclude nothing here. Without a built body the call does nothing.
void PhysicsWorld::AddBodyToBullet(Rigidbody& b) {
  if (b._inBullet || !b._body) return;
  _bullet->world.addRigidBody(b._body.get(), 1, -1);
  b._inBullet = true;
}

// Full rebuild. The body leaves the world first because the shapes it points to are replaced
// below, and it returns only once shape, pose and settings agree. An existing btRigidBody is kept
// and given the new shape, so pointers to it stay valid.
void PhysicsWorld::BuildBody(Rigidbody& b) {
  RemoveBodyFromBullet(b);
  b._pending = false;
  _watchValid = false;
  Transform& t = b.GetTransform();
  const Vec3 position = t.Position();
  const Quat rotation = t.Rotation();
  if (!Math::IsFinite(position) || !Math::IsFinite(rotation)) {
    Log::Error(b.Describe() + " is left out of the physics world: its pose is not finite");
    return;
  }
  const Vec3 scale = t.LossyScale();
  const Quat inverse = glm::inverse(rotation);
  const bool dynamic = !b._kinematic;

  // Parts relative to the body's origin, in its rotated but unscaled frame.
  struct Placed {
    Collider* collider;
    Vec3 position;
    Quat rotation;
    float volume;
  };
  std::vector<Placed> placed;
  placed.reserve(b._parts.size());
  for (Collider* c : b._parts) {
    Transform& ct = c->GetTransform();
    // These copies record what the shape is built from. They are written before BuildShape, so a
    // part whose shape fails has them too.
    c->_appliedScale = ct.LossyScale();
    c->_appliedKey = c->CurrentKey();
    c->_appliedCenter = c->_center;
    c->_rebuildShape = false;
    c->_layer = c->Owner().Layer();
    std::string error;
    c->_shape = c->BuildShape(c->_appliedScale, dynamic, error);
    if (!c->_shape) {
      Log::Error(c->Describe() + " is left out of the physics world: " + error);
      continue;
    }
    // Bullet's triangle mesh shape is meant for objects that do not move by forces and has no
    // usable inertia, so a dynamic body goes without such a part. A kinematic body keeps it.
    if (dynamic && c->_shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) continue;
    // The collider's centre goes to world space and back through the body's inverse rotation, so
    // scale is already included in the position. The volume floor keeps the total below above zero
    // even for a flat part.
    placed.push_back({c, inverse * (ct.TransformPoint(c->_center) - position), inverse * ct.Rotation(),
                      std::max(c->Volume(c->_appliedScale), 1e-9f)});
  }

  if (b._customCenter) {
    // The custom centre is given in local units; scaling it brings it into the same unscaled frame
    // as the parts.
    b._comOffset = b._centerLocal * scale;
  } else {
    // The volume-weighted mean of the parts. Volumes 1 and 3 at x = 0 and x = 4 give 12 / 4, a
    // centre at x = 3. No parts leave the centre at the body's origin.
    Vec3 sum(0);
    float total = 0;
    for (const Placed& p : placed) {
      sum += p.position * p.volume;
      total += p.volume;
    }
    b._comOffset = total > 0 ? sum / total : Vec3(0);
  }

  b._children.clear();
  btCollisionShape* shape = nullptr;
  // A lone part can serve as the body's shape without a compound, but only if it sits at the
  // centre of mass and is not turned against the body, since a bare shape has no offset of its
  // own.
  const bool single = placed.size() == 1 && Close(placed[0].position, b._comOffset) &&
                      Math::Angle(placed[0].rotation, Quat(1, 0, 0, 0)) < 1e-3f;
  b._useCompound = false;
  if (single) {
    shape = placed[0].collider->_shape.get();
    b._children.push_back(placed[0].collider);
    placed[0].collider->_childIndex = 0;
  } else if (!placed.empty()) {
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(placed.size()));
    for (const Placed& p : placed) {
      // The index must equal the child's position in the compound, because ColliderOf looks up
      // _children with the child index Bullet reports.
      p.collider->_childIndex = static_cast<int>(b._children.size());
      compound->addChildShape(ToBt(p.position - b._comOffset, p.rotation), p.collider->_shape.get());
      b._children.push_back(p.collider);
    }
    shape = compound.get();
    b._compound = std::move(compound);
    b._useCompound = true;
  } else {
    // A body without parts still needs a shape to be simulated; the empty one is made once and
    // reused.
    if (!b._empty) b._empty = std::make_unique<btEmptyShape>();
    shape = b._empty.get();
  }
  // The compound of an earlier build is released only now. The body is out of the world and is
  // given its new shape just below, before anything uses the old one.
  if (!b._useCompound) b._compound.reset();

  // With position (10, 0, 0), offset (0, 1, 0) and a quarter turn about Z, the offset becomes (-1,
  // 0, 0) and Bullet's origin lands at (9, 0, 0).
  const btTransform pose = ToBt(position + rotation * b._comOffset, rotation);
  if (!b._body) {
    // There is no motion state, so poses are written by hand. The mass given here does not last:
    // ApplyBodySettings sets mass and inertia below.
    btRigidBody::btRigidBodyConstructionInfo info(b._appliedMass, nullptr, shape);
    b._body = std::make_unique<btRigidBody>(info);
    b._body->setUserPointer(&b);
    b._body->setUserIndex(OwnedByBody);
    // Without this flag Bullet overwrites the body's gravity with the world's on each insertion,
    // which would undo the per-body setting whenever the body is re-inserted.
    b._body->setFlags(b._body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b._body->setWorldTransform(pose);
    b._body->setInterpolationWorldTransform(pose);
    b._appliedKinematic = !b._kinematic;  // forces the first application
    b._layer = b.Owner().Layer();
    b._lastPosition = position;
    b._lastRotation = rotation;
  } else {
    b._body->setCollisionShape(shape);
    b._body->setWorldTransform(pose);
    b._body->setInterpolationWorldTransform(pose);
  }
  b._appliedScale = scale;
  b._version = t.Version();
  ++b._generation;
  b._appliedDrag = b._appliedAngularDrag = -1;  // re-apply everything
  // A mass that differs from every valid one forces the inertia to be computed again for the new
  // shape, even if the mass itself did not change.
  b._appliedMass = -1;
  b._settingsChanged = true;
  ApplyBodySettings(b, _lastStep);
  AddBodyToBullet(b);
  // Comes last because applying the mass activates the body. A kinematic body has to stay awake,
  // so the request does not apply to it.
  if (b._sleepRequested && !b._appliedKinematic) {
    b._body->setActivationState(ISLAND_SLEEPING);
  }
}

void PhysicsWorld::ApplyBodySettings(Rigidbody& b, float dt) {
  const int layer = b.Owner().Layer();
  // The setters mark what they change; the layer belongs to the object and the step length
  // to the loop, so those two are compared.
  if (!b._settingsChanged && dt == b._appliedStep && layer == b._layer) return;
  // Cleared before the work, so the checks below may correct the fields directly without causing
  // another pass.
  b._settingsChanged = false;
  btRigidBody& body = *b._body;
  // Loading writes the settings without the setters' checks.
  if (!(b._mass > 0) || !std::isfinite(b._mass)) {
    // Falls back to the last mass that was applied. Right after a rebuild that is -1, so an
    // invalid mass becomes 1.
    const float keep = b._appliedMass > 0 ? b._appliedMass : 1.0f;
    Log::Error(b.Describe() + ": mass " + std::to_string(b._mass) + " must be a finite number above 0; it stays " +
               std::to_string(keep));
    b._mass = keep;
  }
  if (!std::isfinite(b._linearDrag) || b._linearDrag < 0) {
    Log::Error(b.Describe() + ": drag " + std::to_string(b._linearDrag) + " must be 0 or more; it stays " +
               std::to_string(std::max(b._appliedDrag, 0.0f)));
    // The applied drag is -1 after a rebuild; the clamp turns that into 0.
    b._linearDrag = std::max(b._appliedDrag, 0.0f);
  }
  if (!std::isfinite(b._angularDrag) || b._angularDrag < 0) {
    Log::Error(b.Describe() + ": angular drag " + std::to_string(b._angularDrag) + " must be 0 or more; it stays " +
               std::to_string(std::max(b._appliedAngularDrag, 0.0f)));
    b._angularDrag = std::max(b._appliedAngularDrag, 0.0f);
  }
  const bool kindChanged = b._kinematic != b._appliedKinematic;
  if (kindChanged || b._mass != b._appliedMass) {
    const bool wasIn = b._inBullet;
    // Bullet sorts bodies into its lists on insertion and the pair filter depends on the kind, so
    // a change of kind has to happen outside the world.
    if (kindChanged) RemoveBodyFromBullet(b);
    if (b._kinematic) {
      body.setMassProps(0, btVector3(0, 0, 0));
      // Bullet marks mass-0 bodies static; a kinematic body must stay in its moving list.
      body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                             btCollisionObject::CF_KINEMATIC_OBJECT);
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
      body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
      btVector3 inertia(0, 0, 0);
      if (body.getCollisionShape()->getShapeType() != EMPTY_SHAPE_PROXYTYPE) {
        body.getCollisionShape()->calculateLocalInertia(b._mass, inertia);
      } else {
        inertia = btVector3(1, 1, 1) * (b._mass * 0.1f);
      }
      body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      body.setMassProps(b._mass, inertia);
      if (kindChanged) {
        // Forced, because a plain state change does not take a body out of DISABLE_DEACTIVATION,
        // which it had while kinematic.
        body.forceActivationState(ACTIVE_TAG);
        body.setLinearVelocity(ToBt(b._velocity) * body.getLinearFactor());
        body.setAngularVelocity(ToBt(b._angularVelocity) * body.getAngularFactor());
      }
      body.activate(true);
    }
    // Setting the mass changes only the local inertia; the world-space tensor has to be derived
    // from it and the current rotation.
    body.updateInertiaTensor();
    // Must be set before the body is added again, since PassesFilter reads it to tell dynamic from
    // kinematic.
    b._appliedKinematic = b._kinematic;
    b._appliedMass = b._mass;
    b._appliedGravity = !b._affectedByGravity;  // re-apply with the new mass
    // During BuildBody the body is already out, so wasIn is false and BuildBody does the adding
    // itself.
    if (kindChanged && wasIn) AddBodyToBullet(b);
  }
  if (layer != b._layer) {
    b._layer = layer;
    // The filter runs when Bullet makes a pair, so pairs made under the old layer are dropped by
    // re-inserting the body. _layer is already the new one by then.
    if (b._inBullet) {
      RemoveBodyFromBullet(b);
      AddBodyToBullet(b);
    }
  }
  if (b._affectedByGravity != b._appliedGravity) {
    body.setGravity(b._affectedByGravity && !b._kinematic ? ToBt(_gravity) : btVector3(0, 0, 0));
    b._appliedGravity = b._affectedByGravity;
  }
  if (b._linearDrag != b._appliedDrag || b._angularDrag != b._appliedAngularDrag || dt != b._appliedStep) {
    // The conversion depends on the step length, which is why a new dt alone leads here. Drag 1 at
    // dt 0.02 gives a per-step factor of about 0.980 and a Bullet damping of about 0.63.
    body.setDamping(DampingFor(b._linearDrag, dt), DampingFor(b._angularDrag, dt));
    b._appliedDrag = b._linearDrag;
    b._appliedAngularDrag = b._angularDrag;
    b._appliedStep = dt;
  }
  if (b._lockedAxes != b._appliedLockedAxes || kindChanged) {
    const auto c = b._lockedAxes;
    body.setLinearFactor(btVector3(HasFlag(c, AxisLock::LinearX) ? 0 : 1, HasFlag(c, AxisLock::LinearY) ? 0 : 1,
                                   HasFlag(c, AxisLock::LinearZ) ? 0 : 1));
    body.setAngularFactor(btVector3(HasFlag(c, AxisLock::AngularX) ? 0 : 1, HasFlag(c, AxisLock::AngularY) ? 0 : 1,
                                    HasFlag(c, AxisLock::AngularZ) ? 0 : 1));
    // The factors only scale forces and impulses. Speed already present along a locked axis would
    // carry on, so it is removed here.
    body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
    body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
    b._appliedLockedAxes = c;
  }
}

// A step updates the bounds of what it simulates; between steps a query must update those
// of a body it moved itself. Right after a step every active body's bounds are refreshed
// anyway (PrepareQuery), which covers a moved body: moving it wakes it.
void PhysicsWorld::QueryBoundsMoved(Rigidbody& b) {
  if (!_aabbsStale && b._inBullet) _bullet->world.updateSingleAabb(b._body.get());
}

// Brings a body's pose up to date before a step or a query. A query takes over only transforms
// that were set; targets, velocities and angular acceleration wait for the step, since using them
// here would advance the body without time passing.
void PhysicsWorld::SyncBodyPose(Rigidbody& b, float dt, bool forQuery) {
  btRigidBody& body = *b._body;
  Transform& t = b.GetTransform();
  const std::uint64_t version = t.Version();
  const bool moved = version != b._version;
  Vec3 position = b._lastPosition;
  Quat rotation = b._lastRotation;
  if (moved) {
    const Vec3 p = t.Position();
    const Quat q = t.Rotation();
    if (!Math::IsFinite(p) || !Math::IsFinite(q)) {
      Log::Error(b.Describe() + ": the transform's pose is not finite; the body puts it back to " +
                 Text(b._lastPosition));
      // Writing the transform back changes its version too, so the version is read again below;
      // otherwise the next sync would take this write for a move.
      t.SetPositionAndRotation(b._lastPosition, b._lastRotation);
    } else {
      position = p;
      rotation = q;
      // A new scale changes shapes and offsets, which a pose update cannot express, so the body is
      // marked for rebuilding.
      if (!Close(t.LossyScale(), b._appliedScale)) MarkBodyDirty(b);
    }
    b._version = t.Version();
  }
  if (b._appliedKinematic) {
    bool travels = false;
    if (!forQuery) {
      // A target is used up by one step and takes precedence over velocity. Without one, velocity
      // (2, 0, 0) at dt 0.02 moves the body by 0.04 along x.
      if (b._hasTravelTarget) {
        position = b._travelTarget;
        b._hasTravelTarget = false;
        travels = true;
      } else if (b._velocity != Vec3(0)) {
        position += b._velocity * dt;
        travels = true;
      }
      if (b._hasTurnTarget) {
        rotation = b._turnTarget;
        b._hasTurnTarget = false;
        travels = true;
      } else if (const float w = glm::length(b._angularVelocity); w > 0) {
        // The turn is multiplied from the left, so the angular velocity is about world axes.
        // Normalizing stops rounding errors from building up over many steps, and w > 0 keeps the
        // axis division defined.
        rotation = glm::normalize(glm::angleAxis(w * dt, b._angularVelocity / w) * rotation);
        travels = true;
      }
    }
    if (!moved && !travels) return;
    const btTransform pose = ToBt(position + rotation * b._comOffset, rotation);
    body.setWorldTransform(pose);
    // A transform that was set is a jump; travelling by velocity or TravelTo is motion
    // that pushes what is in the way.
    if (!travels) body.setInterpolationWorldTransform(pose);
    b._lastPosition = position;
    b._lastRotation = rotation;
    b._kinematicMoved = travels;
    if (forQuery) QueryBoundsMoved(b);
    return;
  }
  if (moved) {
    const btTransform pose = ToBt(position + rotation * b._comOffset, rotation);
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    // A sleeping body would otherwise hang at its new place without reacting to what is there.
    body.activate();
    b._lastPosition = position;
    b._lastRotation = rotation;
    if (forQuery) QueryBoundsMoved(b);
  }
  if (!forQuery) {
    // Acceleration gathered since the last step is spent once and cleared. The angular factor
    // keeps locked axes still.
    if (b._angularAcceleration != Vec3(0)) {
      body.setAngularVelocity(body.getAngularVelocity() + ToBt(b._angularAcceleration * dt) * body.getAngularFactor());
      b._angularAcceleration = Vec3(0);
      body.activate();
    }
    // Kept for DeliverTo: by the time events go out, the solver has already changed the velocity
    // the bodies met with.
    b._preStepVelocity = FromBt(body.getLinearVelocity());
  }
}

}  // namespace Vorn::Engine
