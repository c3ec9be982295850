// Bringing the simulation up to date with the scene before a step or a query: only what
// changed since the previous preparation.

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

// Queries come in bursts between steps (turrets, pointers, AI) and mostly find nothing
// changed since the one before: settings changes arrive as marks from the setters, and the
// global transform counter tells at once whether anything moved at all.
void PhysicsWorld::PrepareQuery() {
  const std::uint64_t since = _queryChanges;
  const std::uint64_t changes = Transform::ChangeCount();
  // Taken before preparing: a transform that the preparation itself puts back counts as a
  // change for the next query, whose preparation then follows it.
  _queryChanges = changes;
  if (!_changedColliders.empty()) ApplyColliderChanges();
  if (!_structureDirty && changes != since) SyncMovedPoses(since, changes);
  if (_structureDirty) {
    // Something joined, left or needs a rebuild (a changed part, a new scale): the full
    // preparation, which also follows every pose if the moved ones were not looked at yet.
    Prepare(_lastStep, true, changes != since && !_watchValid);
  } else {
    PrepareJoints();
  }
  if (_aabbsStale) {
    _bullet->world.updateAabbs();
    _aabbsStale = false;
  }
}

void PhysicsWorld::Prepare(float dt, bool forQuery, bool syncPoses) {
  if (!_changedColliders.empty()) ApplyColliderChanges();
  bool structureChanged = _structureDirty;
  _structureDirty = false;
  // Colliders first: they may attach to bodies and mark them for a rebuild.
  for (std::size_t i = 0; i < _colliders.size(); ++i) {
    Collider& c = *_colliders[i];
    if (c._pending) {
      ResolveCollider(c);
      continue;
    }
    if (c._body && !c._appliedTrigger) continue;
    // Queries filter by the live layer; the simulation's broadphase needs the new one.
    if (!forQuery) {
      if (const int layer = c.Owner().Layer(); layer != c._layer) {
        c._layer = layer;
        if (c._object) {
          _bullet->world.removeCollisionObject(c._object.get());
          _bullet->world.addCollisionObject(c._object.get(), 1, -1);
        }
      }
    }
    if (syncPoses) SyncStandalonePose(c);
  }
  // A query changes nothing of a body but its pose, and a pending body always comes with
  // the structure flag (set above too when a part changed).
  structureChanged = structureChanged || _structureDirty;
  if (!forQuery || syncPoses || structureChanged) {
    for (std::size_t i = 0; i < _bodies.size(); ++i) {
      Rigidbody& b = *_bodies[i];
      if (b._pending) BuildBody(b);
      if (!b._body) continue;
      if (!forQuery) ApplyBodySettings(b, dt);
      SyncBodyPose(b, dt, forQuery);
      if (b._pending) BuildBody(b);  // the scale changed
    }
  }
  PrepareJoints();
}

void PhysicsWorld::ColliderChanged(Collider& c) {
  c._changed = true;
  _changedColliders.push_back(&c);
}

// Applies the marked colliders' settings: a trigger switch re-attaches, a changed shape is
// rebuilt (a body with a changed part is rebuilt whole, at the next preparation).
void PhysicsWorld::ApplyColliderChanges() {
  // Taken out first: rebuilding logs, and a log sink could set another collider.
  _applyingColliders.swap(_changedColliders);
  for (Collider* c : _applyingColliders) {
    c->_changed = false;
    if (c->_pending) continue;  // resolved from scratch anyway
    if (c->_trigger != c->_appliedTrigger) {
      ResolveCollider(*c);
      continue;
    }
    const bool shapeChanged =
        c->_rebuildShape || !(c->CurrentKey() == c->_appliedKey) || c->_center != c->_appliedCenter;
    if (!shapeChanged) continue;
    if (c->_body && !c->_appliedTrigger) {
      MarkBodyDirty(*c->_body);
      continue;
    }
    c->_appliedKey = c->CurrentKey();
    c->_appliedCenter = c->_center;
    BuildStandalone(*c);
  }
  _applyingColliders.clear();
}

// The simulated objects whose poses follow a transform (bodies, static colliders and
// triggers), in transform order, so that the objects of one transform sit together.
void PhysicsWorld::BuildWatch() {
  _watch.clear();
  for (Collider* c : _colliders) {
    if (c->_pending || (c->_body && !c->_appliedTrigger)) continue;
    _watch.push_back({&c->GetTransform(), c->_version, c, nullptr});
  }
  for (Rigidbody* b : _bodies) {
    if (b->_body) _watch.push_back({&b->GetTransform(), b->_version, nullptr, b});
  }
  std::sort(_watch.begin(), _watch.end(), [](const Watched& x, const Watched& y) { return x.transform < y.transform; });
  _recentlyMoved.clear();
  _watchValid = true;
}

void PhysicsWorld::SyncWatched(Watched& w) {
  if (w.collider) {
    SyncStandalonePose(*w.collider);
    w.version = w.collider->_version;
  } else {
    SyncBodyPose(*w.body, _lastStep, true);
    w.version = w.body->_version;
  }
}

// Finds what moved since the counter stood at `since`. Usually the same few objects move
// between the queries of a burst; when every change since then is accounted for by them,
// nothing else is looked at. Otherwise each watched object's transform version is compared.
void PhysicsWorld::SyncMovedPoses(std::uint64_t since, std::uint64_t now) {
  if (!_watchValid) BuildWatch();
  if (since != NoChangeCount && !_recentlyMoved.empty() && now - since <= _recentlyMoved.size()) {
    // A root transform without children has its own last change as its version, and every
    // change takes a new counter value: if as many recently moved transforms as there were
    // changes carry a version after `since`, those changes were theirs and no other
    // transform changed.
    std::size_t accounted = 0;
    bool usable = true;
    for (const std::uint32_t i : _recentlyMoved) {
      const Transform& t = *_watch[i].transform;
      if (t.Parent() || t.ChildCount() != 0) {
        usable = false;
        break;
      }
      if (t.Version() > since) ++accounted;
    }
    if (usable && accounted == now - since) {
      for (const std::uint32_t i : _recentlyMoved) {
        const Transform* t = _watch[i].transform;
        // Every watched object of the same transform, which sit next to each other.
        std::size_t first = i;
        while (first > 0 && _watch[first - 1].transform == t) --first;
        for (std::size_t k = first; k < _watch.size() && _watch[k].transform == t; ++k) {
          if (t->Version() != _watch[k].version) SyncWatched(_watch[k]);
        }
      }
      return;
    }
  }
  _recentlyMoved.clear();
  const Transform* lastMoved = nullptr;
  for (std::size_t i = 0; i < _watch.size(); ++i) {
    Watched& w = _watch[i];
    const std::uint64_t version = w.transform->Version();
    if (version == w.version) continue;
    SyncWatched(w);
    // Only real moves since the last query are worth remembering (after a step every body's
    // record is behind).
    if (since != NoChangeCount && version > since && w.transform != lastMoved &&
        _recentlyMoved.size() < RecentlyMovedCount) {
      _recentlyMoved.push_back(static_cast<std::uint32_t>(i));
      lastMoved = w.transform;
    }
  }
  // A body whose scale changed is marked for a rebuild; the caller runs the full preparation.
}

// A joint waiting for its bodies (or for `otherBody` to be set) is tried at every
// preparation, queries included, as it always was.
void PhysicsWorld::PrepareJoints() {
  for (ConfigurableJoint* j : _joints) {
    if (j->_broken) continue;
    if (j->_constraint &&
        (j->_builtA->_generation != j->_generationA || (j->_builtB && j->_builtB->_generation != j->_generationB))) {
      DestroyJointConstraint(*j);
      j->_pending = true;
    }
    if (j->_pending) BuildJoint(*j);
  }
}

}  // namespace Vorn::Engine
