// Contact pairs and their events: the exits of colliders that leave, the merge of each
// step's manifolds into enter, stay and exit events, and their delivery to components.

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Dispatch.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldBullet.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/SceneObject.h"

namespace Vorn::Engine {

using namespace BulletMath;
using namespace PhysicsDetail;

// Turns Bullet's contact manifolds into enter, stay and exit events and hands them to components.
// After a step, GatherContacts compares the touching pairs with those of the step before and fills
// _events; DeliverEvents then walks that list. Callbacks may remove colliders in the middle of
// this, so EndPairsOf blanks events still ahead of _eventCursor and queues owed exits for
// FlushExits. The merge relies on both pair lists being in this order, by the lower collider id
// and then the higher one.
bool PhysicsWorld::Pair::operator<(const Pair& o) const {
  if (a->_id != o.a->_id) return a->_id < o.a->_id;
  return b->_id < o.b->_id;
}

// --- exits -----------------------------------------------------------------------------

// Ends every pair of a collider that leaves. An enter that was not delivered yet is
// dropped together with its exit, so each side sees enter and exit both or neither.
void PhysicsWorld::EndPairsOf(Collider& c, bool deliverExits) {
  std::size_t droppedEnters = 0;
  // Events before the cursor have already been taken up for delivery; only later ones can still be
  // withdrawn.
  for (std::size_t i = _eventCursor; i < _events.size(); ++i) {
    Event& e = _events[i];
    if (e.a != &c && e.b != &c) continue;
    if (e.kind == EventKind::TriggerEnter || e.kind == EventKind::CollisionEnter) {
      _droppedEnters.push_back({e.a, e.b, e.kind == EventKind::TriggerEnter});
      ++droppedEnters;
    } else if (e.kind != EventKind::CollisionStay && deliverExits) {
      // An exit that was already due moves to the pending queue, since its event is blanked below
      // and would otherwise be lost.
      _pendingExits.push_back({e.a, e.b, e.kind == EventKind::TriggerExit});
    }
    // The slot is blanked and not erased, so the indices DeliverEvents is using stay right.
    e.a = e.b = nullptr;
  }
  auto it = std::remove_if(_pairs.begin(), _pairs.end(), [&](const Pair& p) {
    if (p.a != &c && p.b != &c) return false;
    // Looks only at the enters dropped by this call. If the enter of a pair was withdrawn, its
    // exit is left out as well; if it had been delivered, the exit is queued.
    const bool dropped = std::any_of(_droppedEnters.end() - static_cast<std::ptrdiff_t>(droppedEnters),
                                     _droppedEnters.end(), [&](const Pair& d) { return d.a == p.a && d.b == p.b; });
    if (!dropped && deliverExits) _pendingExits.push_back(p);
    return true;
  });
  _pairs.erase(it, _pairs.end());
  _droppedEnters.clear();
  if (!deliverExits) {
    std::erase_if(_pendingExits, [&](const Pair& p) { return p.a == &c || p.b == &c; });
  }
}

// Delivers queued exits to both sides, in the order they were queued. An exit carries no contacts,
// so its count is 0.
void PhysicsWorld::FlushExits() {
  // Nested calls (an exit callback that destroys something) drain the same queue.
  while (_exitCursor < _pendingExits.size()) {
    // Copied, and the cursor moved on first, because a callback can add to the queue and move its
    // storage, or drain it from a nested call.
    const Pair p = _pendingExits[_exitCursor++];
    const EventKind kind = p.trigger ? EventKind::TriggerExit : EventKind::CollisionExit;
    DeliverTo(*p.a, *p.b, kind, 0, 0, true);
    // The first callback may have destroyed either collider, in which case the other side is not
    // told.
    if (p.a->IsAlive() && p.b->IsAlive()) DeliverTo(*p.b, *p.a, kind, 0, 0, false);
  }
  // The depth is above 0 while a DeliverTo is running. A nested call therefore leaves the clearing
  // to the outer one, whose cursor still refers to this queue.
  if (_exitDepth == 0) {
    _pendingExits.clear();
    _exitCursor = 0;
  }
}

// --- contacts --------------------------------------------------------------------------

void PhysicsWorld::GatherContacts() {
  _contacts.clear();
  _currentPairs.clear();
  _events.clear();
  _eventCursor = 0;
  btCollisionDispatcher& dispatcher = _bullet->dispatcher;
  const int manifolds = dispatcher.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    const int points = manifold->getNumContacts();
    if (points == 0) continue;
    const btCollisionObject& o0 = *manifold->getBody0();
    const btCollisionObject& o1 = *manifold->getBody1();
    const std::size_t start = _contacts.size();
    for (int p = 0; p < points; ++p) {
      const btManifoldPoint& pt = manifold->getContactPoint(p);
      Collider* c0 = ColliderOf(o0, pt.m_index0);
      Collider* c1 = ColliderOf(o1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      const bool trigger = c0->_appliedTrigger || c1->_appliedTrigger;
      // Bullet also keeps points whose shapes are slightly apart. Solid pairs count up to a gap of
      // 0.01, triggers only once the shapes touch or overlap.
      if (pt.getDistance() > (trigger ? TriggerContactDistance : CollisionContactDistance)) continue;
      ContactPoint cp;
      cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
      cp.normal = FromBt(pt.m_normalWorldOnB);  // from body 1 towards body 0
      cp.separation = pt.getDistance();
      // Stores each pair with the lower id first, so the same two colliders compare equal
      // whichever way round Bullet reports them. Swapping the sides also flips the normal, which
      // thus points from b towards a.
      if (c0->_id < c1->_id) {
        _contacts.push_back({c0, c1, cp});
      } else {
        cp.normal = -cp.normal;
        _contacts.push_back({c1, c0, cp});
      }
    }
    // Points of one manifold may belong to several part pairs of compound bodies.
    std::sort(_contacts.begin() + static_cast<std::ptrdiff_t>(start), _contacts.end(),
              [](const Contact& x, const Contact& y) {
                return x.a->_id != y.a->_id ? x.a->_id < y.a->_id : x.b->_id < y.b->_id;
              });
    // Cuts the sorted points into one run per pair. Points of pairs 1-5, 1-5, 2-5 starting at
    // index 0 give the ranges {0, 2} and {2, 1}.
    for (std::size_t i = start; i < _contacts.size();) {
      std::size_t k = i;
      while (k < _contacts.size() && _contacts[k].a == _contacts[i].a && _contacts[k].b == _contacts[i].b) ++k;
      Pair pair{_contacts[i].a, _contacts[i].b, _contacts[i].a->_appliedTrigger || _contacts[i].b->_appliedTrigger};
      _currentPairs.push_back(pair);
      _pairRanges.push_back({static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(k - i)});
      i = k;
    }
  }
  // Sort the current pairs with their contact ranges.
  _order.resize(_currentPairs.size());
  // Sorts indices instead of the pairs, so that each pair keeps its entry in _pairRanges.
  for (std::size_t i = 0; i < _order.size(); ++i) _order[i] = static_cast<std::uint32_t>(i);
  std::sort(_order.begin(), _order.end(),
            [&](std::uint32_t x, std::uint32_t y) { return _currentPairs[x] < _currentPairs[y]; });

  // A pair at rest stays recorded but gets no stay events. A kinematic body counts as awake; a
  // collider without a body never does.
  auto awake = [](const Collider* c) {
    const Rigidbody* r = c->_body;
    return r && r->_body && (r->_appliedKinematic || r->_body->isActive());
  };
  // Merge with the pairs of the last step: new ones enter, gone ones exit.
  _nextPairs.clear();
  // Walks both sorted lists side by side. With old pairs 1-2 and 1-3 and current pairs 1-3 and
  // 2-3, 1-2 exits, 1-3 existed and 2-3 enters.
  std::size_t old = 0;
  for (std::size_t n = 0; n < _order.size(); ++n) {
    const Pair& cur = _currentPairs[_order[n]];
    const auto range = _pairRanges[_order[n]];
    if (!_nextPairs.empty() && _nextPairs.back().a == cur.a && _nextPairs.back().b == cur.b)
      continue;  // duplicate manifold
    // Old pairs that sort before the current one cannot turn up later in the list, so they have
    // ended.
    while (old < _pairs.size() && _pairs[old] < cur) {
      const Pair& gone = _pairs[old++];
      _events.push_back({gone.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, gone.a, gone.b, 0, 0});
    }
    const bool existed = old < _pairs.size() && _pairs[old].a == cur.a && _pairs[old].b == cur.b;
    if (existed) {
      const Pair& before = _pairs[old++];
      if (before.trigger != cur.trigger) {
        // A collider switched between trigger and solid: the old kind ends, the new begins.
        _events.push_back({before.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, cur.a, cur.b, 0, 0});
        _events.push_back({cur.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, cur.a, cur.b, range.first,
                           range.count});
      } else if (!cur.trigger && (awake(cur.a) || awake(cur.b))) {
        _events.push_back({EventKind::CollisionStay, cur.a, cur.b, range.first, range.count});
      }
    } else {
      _events.push_back(
          {cur.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, cur.a, cur.b, range.first, range.count});
    }
    _nextPairs.push_back(cur);
  }
  // What is left sorts after the last current pair and has ended too.
  while (old < _pairs.size()) {
    const Pair& gone = _pairs[old++];
    _events.push_back({gone.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, gone.a, gone.b, 0, 0});
  }
  // The merged list was filled in sorted order, which the next merge needs from _pairs.
  _pairs.swap(_nextPairs);
  _pairRanges.clear();
}

// Runs the events of the last step. A call from inside a callback returns at once, because the
// outer loop is still working through the same list.
void PhysicsWorld::DeliverEvents() {
  if (_delivering) return;
  _delivering = true;
  for (std::size_t i = 0; i < _events.size(); ++i) {
    // Moved past this event before its callbacks run, so an EndPairsOf from within them touches
    // only events that have not started.
    _eventCursor = i + 1;
    // Worked on as a copy, because callbacks can blank entries of the list.
    const Event e = _events[i];
    if (!e.a || !e.b) continue;
    DeliverTo(*e.a, *e.b, e.kind, e.firstContact, e.contactCount, true);
    if (_events[i].a && _events[i].b) DeliverTo(*e.b, *e.a, e.kind, e.firstContact, e.contactCount, false);
  }
  _events.clear();
  _eventCursor = 0;
  _delivering = false;
  // Exits queued by callbacks go out only after the step's own events.
  FlushExits();
}

// Tells one side of a pair about the other. The components of the receiver's object hear it first,
// then those of its body's object if that is a different one.
void PhysicsWorld::DeliverTo(Collider& receiver, Collider& other, EventKind kind, std::uint32_t first,
                             std::uint32_t count, bool receiverIsA) {
  if (!receiver.IsAlive() || !other.IsAlive()) return;
  SceneObject* targets[2] = {&receiver.Owner(), nullptr};
  // A body on the collider's own object is left out, or its components would get the event twice.
  if (Rigidbody* body = receiver._body; body && &body->Owner() != targets[0]) targets[1] = &body->Owner();

  const bool isCollision =
      kind == EventKind::CollisionEnter || kind == EventKind::CollisionStay || kind == EventKind::CollisionExit;
  Collision* collision = nullptr;
  if (isCollision) {
    // Each nesting level has its own Collision, so an event raised inside a callback does not
    // overwrite the one the outer callback is reading. They are reused across events and held by
    // pointer, so growing the list does not move them.
    if (_scratchDepth == _scratch.size()) _scratch.push_back(std::make_unique<Collision>());
    collision = _scratch[_scratchDepth].get();
    collision->collider.Reset(&other);
    collision->rigidbody.Reset(other._body);
    collision->sceneObject.Reset(&other.Owner());
    collision->ownCollider.Reset(&receiver);
    auto velocityOf = [](const Collider& c) {
      const Rigidbody* r = c._body;
      if (!r) return Vec3(0);
      // A kinematic body reports its set velocity, a dynamic one the velocity it had before the
      // solver changed it.
      return r->_appliedKinematic ? r->_velocity : r->_preStepVelocity;
    };
    collision->relativeVelocity = count ? velocityOf(receiver) - velocityOf(other) : Vec3(0);
    collision->contacts.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
      ContactPoint cp = _contacts[first + i].point;
      // Stored normals point towards a. Flipping them for b makes the normal point towards the
      // receiver on both sides.
      if (!receiverIsA) cp.normal = -cp.normal;
      collision->contacts[i] = cp;
    }
  }
  ++_scratchDepth;
  // Keeps a FlushExits called from a callback from clearing the queue while an outer one may be
  // reading it.
  ++_exitDepth;
  const Ref<Collider> receiverRef(&receiver);
  const Ref<Collider> otherRef(&other);
  for (SceneObject* target : targets) {
    if (!target) continue;
    const Ref<SceneObject> targetRef(target);
    for (std::size_t i = 0; i < target->ComponentCount(); ++i) {
      // Checked before each component, since the previous callback may have destroyed either
      // collider or the target object.
      if (!receiverRef || !otherRef || !targetRef) break;
      Component& c = target->ComponentAt(i);
      if (!c.IsActiveAndEnabled()) continue;
      switch (kind) {
        case EventKind::TriggerEnter:
          Application::Guard(c, "trigger enter", [&] { Dispatch::TriggerEnter(c, other); });
          break;
        case EventKind::TriggerExit:
          Application::Guard(c, "trigger exit", [&] { Dispatch::TriggerExit(c, other); });
          break;
        case EventKind::CollisionEnter:
          Application::Guard(c, "collision enter", [&] { Dispatch::CollisionEnter(c, *collision); });
          break;
        case EventKind::CollisionStay:
          Application::Guard(c, "collision stay", [&] { Dispatch::CollisionStay(c, *collision); });
          break;
        case EventKind::CollisionExit:
          Application::Guard(c, "collision exit", [&] { Dispatch::CollisionExit(c, *collision); });
          break;
      }
    }
  }
  --_exitDepth;
  --_scratchDepth;
}

}  // namespace Vorn::Engine
