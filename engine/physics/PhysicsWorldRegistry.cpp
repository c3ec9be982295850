// Colliders, bodies and joints joining and leaving the world, driven by the components'
// enable and disable callbacks.

#include <algorithm>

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

// --- registration ----------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& c) {
  // A second entry for the same collider would break the match between _index and its place in the
  // list.
  if (c._world == this) return;
  c._world = this;
  // The id is given once and survives leaving and joining again.
  if (c._id == 0) c._id = _nextId++;
  c._index = _colliders.size();
  c._pending = true;
  c._body = nullptr;
  _colliders.push_back(&c);
  _structureDirty = true;
  _watchValid = false;
}

void PhysicsWorld::RemoveCollider(Collider& c, bool deliverExits) {
  if (c._world != this) return;
  EndPairsOf(c, deliverExits);
  // Bullet's objects refer to the shape, so they have to go before the shape and its mesh data are
  // freed.
  DetachFromBullet(c);
  c._shape.reset();
  c._meshData.reset();
  if (c._changed) {
    // Otherwise ApplyColliderChanges would later follow a pointer to a collider that has left.
    std::erase(_changedColliders, &c);
    c._changed = false;
  }
  _watchValid = false;
  // The last entry fills the gap, which avoids shifting the list: removing index 1 of 4 moves
  // entry 3 to 1. If the collider is itself the last, it is written over itself and popped.
  Collider* last = _colliders.back();
  _colliders[c._index] = last;
  last->_index = c._index;
  _colliders.pop_back();
  c._world = nullptr;
  c._pending = true;
}

void PhysicsWorld::AddBody(Rigidbody& b) {
  if (b._world == this) return;
  b._world = this;
  b._index = _bodies.size();
  b._pending = true;
  _bodies.push_back(&b);
  _watchValid = false;
  // Colliders below it that were static (or parts of a body further up) now belong here.
  for (SceneObject* o : b.Owner().Hierarchy()) {
    for (Collider* c : o->GetComponents<Collider>()) {
      if (c->_world == this && !c->_pending) {
        DetachFromBullet(*c);
        c->_pending = true;
      }
    }
  }
  _structureDirty = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& b) {
  if (b._world != this) return;
  // Constraints refer to the Bullet body, so they go first. The joints stay registered and
  // pending, and are built again if the body returns.
  for (ConfigurableJoint* j : _joints) {
    if (j->_builtA == &b || j->_builtB == &b) {
      DestroyJointConstraint(*j);
      j->_pending = true;
    }
  }
  if (b._body) {
    // Saves the motion so that a body enabled again can resume it. A kinematic body keeps its
    // stored velocities.
    if (!b._appliedKinematic) {
      b._velocity = FromBt(b._body->getLinearVelocity());
      b._angularVelocity = FromBt(b._body->getAngularVelocity());
    }
    b._sleepRequested = b._body->getActivationState() == ISLAND_SLEEPING && !b._appliedKinematic;
  }
  RemoveBodyFromBullet(b);
  auto release = [&](std::vector<Collider*>& list) {
    for (Collider* c : list) {
      // Colliders with a collision object of their own must be taken out of the world before it is
      // freed; the others have none.
      if (c->_object) {
        _bullet->world.removeCollisionObject(c->_object.get());
        c->_object.reset();
      }
      c->_body = nullptr;
      c->_pending = true;  // static now, or part of a body further up
    }
    list.clear();
  };
  release(b._parts);
  release(b._triggers);
  b._children.clear();
  // The body goes before the compound and empty shapes it may be using.
  b._body.reset();
  b._compound.reset();
  b._empty.reset();
  Rigidbody* last = _bodies.back();
  _bodies[b._index] = last;
  last->_index = b._index;
  _bodies.pop_back();
  b._world = nullptr;
  _structureDirty = true;
  _watchValid = false;
}

void PhysicsWorld::AddJoint(ConfigurableJoint& j) {
  if (j._world == this) return;
  j._world = this;
  j._index = _joints.size();
  j._pending = true;
  _joints.push_back(&j);
  _structureDirty = true;
}

void PhysicsWorld::RemoveJoint(ConfigurableJoint& j) {
  if (j._world != this) return;
  // Done while the joint still belongs to this world, because the constraint is registered in its
  // Bullet world.
  DestroyJointConstraint(j);
  ConfigurableJoint* last = _joints.back();
  _joints[j._index] = last;
  last->_index = j._index;
  _joints.pop_back();
  j._world = nullptr;
}

void PhysicsWorld::MarkBodyDirty(Rigidbody& b) {
  // Both marks are needed: _pending picks the body, and _structureDirty makes the next query run
  // the full preparation that rebuilds it.
  b._pending = true;
  _structureDirty = true;
}

// Takes a collider out of the simulation without touching its pair records.
void PhysicsWorld::DetachFromBullet(Collider& c) {
  _watchValid = false;
  if (c._object) {
    _bullet->world.removeCollisionObject(c._object.get());
    c._object.reset();
  }
  if (Rigidbody* body = c._body) {
    std::erase(body->_parts, &c);
    std::erase(body->_triggers, &c);
    if (std::find(body->_children.begin(), body->_children.end(), &c) != body->_children.end()) {
      // The compound refers to this collider's shape: leave the simulation until rebuilt.
      RemoveBodyFromBullet(*body);
      std::erase(body->_children, &c);
    }
    MarkBodyDirty(*body);
    c._body = nullptr;
  }
  c._childIndex = -1;
}

}  // namespace Vorn::Engine
