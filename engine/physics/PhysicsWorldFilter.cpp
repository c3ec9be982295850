// Which simulation objects may meet: the layer matrix, excluded collider pairs and the
// broadphase filter built from them.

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

// --- layers and ignored pairs ----------------------------------------------------------

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
  if (a < 0 || a >= Layers::Count || b < 0 || b >= Layers::Count) {
    Log::Error("SetLayersCollide(" + std::to_string(a) + ", " + std::to_string(b) + "): layers are 0..31");
    return;
  }
  // Remembered because re-inserting every object is costly and needed only if the rule really
  // changes.
  const bool before = LayersCollide(a, b);
  if (collide) {
    // Both directions are written together. PassesFilter reads just one of them and relies on the
    // masks being symmetric.
    _layerMasks[a] |= Layers::Mask(b);
    _layerMasks[b] |= Layers::Mask(a);
  } else {
    _layerMasks[a] &= ~Layers::Mask(b);
    _layerMasks[b] &= ~Layers::Mask(a);
  }
  if (before != collide) RefreshAllPairs();
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  // Out-of-range layers collide with nothing, which also keeps the index inside the mask table.
  if (a < 0 || a >= Layers::Count || b < 0 || b >= Layers::Count) return false;
  return (_layerMasks[a] & Layers::Mask(b)) != 0;
}

void PhysicsWorld::ExcludePair(Collider& a, Collider& b, bool ignore) {
  // Id 0 means none assigned yet. The exclusion is stored by id, so both colliders need one before
  // the key is made.
  if (a._id == 0) a._id = _nextId++;
  if (b._id == 0) b._id = _nextId++;
  // Lower id first, so the order of the arguments does not matter: ids 7 and 3 are stored and
  // found as (3, 7).
  const auto key = std::minmax(a._id, b._id);
  const auto it = std::find(_ignored.begin(), _ignored.end(), std::pair(key.first, key.second));
  // The pair already is in the wanted state, so no duplicate is stored and no refresh is run.
  if (ignore == (it != _ignored.end())) return;
  if (ignore) {
    _ignored.emplace_back(key.first, key.second);
    // Only a hint that lets PassesFilter skip the list search. It stays set when an exclusion is
    // lifted, which costs a search but does not change the result.
    a._hasIgnores = b._hasIgnores = true;
  } else {
    _ignored.erase(it);
  }
  RefreshAllPairs();
}

bool PhysicsWorld::IsPairExcluded(const Collider& a, const Collider& b) const {
  // A collider without an id cannot be in the list.
  if (a._id == 0 || b._id == 0) return false;
  const auto key = std::minmax(a._id, b._id);
  return std::find(_ignored.begin(), _ignored.end(), std::pair(key.first, key.second)) != _ignored.end();
}

// Pairs are filtered when Bullet makes them; a rule change re-inserts every object so that
// the new rule applies. Pair records survive, so a pair that still exists sees no exit.
void PhysicsWorld::RefreshAllPairs() {
  auto& world = _bullet->world;
  for (Collider* c : _colliders) {
    if (c->_object) {
      world.removeCollisionObject(c->_object.get());
      world.addCollisionObject(c->_object.get(), 1, -1);
    }
  }
  for (Rigidbody* b : _bodies) {
    // A body that is currently out of the world stays out; it meets the new rule when it is added.
    if (b->_inBullet) {
      RemoveBodyFromBullet(*b);
      AddBodyToBullet(*b);
    }
  }
}

// Decides whether two simulation objects may form a pair. It reads the applied layer, trigger and
// kinematic state, not the wanted settings, so those must be up to date before an object is
// inserted.
bool PhysicsWorld::PassesFilter(const btCollisionObject& a, const btCollisionObject& b) const {
  struct Side {
    int layer = 0;
    const Rigidbody* body = nullptr;
    bool trigger = false;
    bool dynamic = false;
    bool ignores = false;
  };
  auto describe = [](const btCollisionObject& o) {
    Side s;
    if (o.getUserIndex() == OwnedByCollider) {
      const auto* c = static_cast<const Collider*>(o.getUserPointer());
      s.layer = c->_layer;
      s.body = c->_body;
      s.trigger = c->_appliedTrigger;
      s.ignores = c->_hasIgnores;
    } else if (o.getUserIndex() == OwnedByBody) {
      const auto* r = static_cast<const Rigidbody*>(o.getUserPointer());
      s.layer = r->_layer;
      s.body = r;
      s.dynamic = !r->_appliedKinematic;
      // One part with exclusions is enough to mark the whole body, because Bullet pairs bodies and
      // not their parts.
      for (const Collider* c : r->_children) s.ignores = s.ignores || c->_hasIgnores;
    }
    return s;
  };
  const Side sa = describe(a);
  const Side sb = describe(b);
  if ((_layerMasks[sa.layer] & Layers::Mask(sb.layer)) == 0) return false;
  if (sa.body && sa.body == sb.body) return false;  // a trigger riding on its own body
  if (!sa.body && !sb.body) return false;           // neither moves
  // Two solid objects that forces cannot move, such as a kinematic body and a static collider,
  // have nothing to resolve. With a trigger on either side the pair is kept for its events.
  if (!sa.trigger && !sb.trigger && !sa.dynamic && !sb.dynamic) return false;
  // An exclusion flags both of its colliders, so the search is needed only if both sides carry the
  // flag.
  if (sa.ignores && sb.ignores && !_ignored.empty()) {
    auto colliders = [](const btCollisionObject& o,
                        const Collider*(&out)[1]) -> std::pair<const Collider* const*, std::size_t> {
      if (o.getUserIndex() == OwnedByCollider) {
        // A lone collider is written to the caller's one-element array, so both kinds of object
        // can be walked as a pointer and a count.
        out[0] = static_cast<const Collider*>(o.getUserPointer());
        return {out, 1};
      }
      const auto* r = static_cast<const Rigidbody*>(o.getUserPointer());
      return {r->_children.data(), r->_children.size()};
    };
    const Collider* oneA[1];
    const Collider* oneB[1];
    const auto [listA, countA] = colliders(a, oneA);
    const auto [listB, countB] = colliders(b, oneB);
    for (std::size_t i = 0; i < countA; ++i) {
      for (std::size_t j = 0; j < countB; ++j) {
        // One excluded pair of parts rejects the whole pair of objects, so for compound bodies the
        // exclusion also covers their other parts.
        if (IsPairExcluded(*listA[i], *listB[j])) return false;
      }
    }
  }
  return true;
}

// Finds the collider behind a contact. Objects without one of the two owner marks, and bodies
// without parts, give null, which GatherContacts skips.
Collider* PhysicsWorld::ColliderOf(const btCollisionObject& object, int childIndex) const {
  if (object.getUserIndex() == OwnedByCollider) return static_cast<Collider*>(object.getUserPointer());
  if (object.getUserIndex() != OwnedByBody) return nullptr;
  const auto* body = static_cast<const Rigidbody*>(object.getUserPointer());
  if (body->_children.empty()) return nullptr;
  // The index picks a part only for a compound. A body using a bare shape has a single child, so
  // whatever index the contact carries, the first one is right.
  if (body->_useCompound && childIndex >= 0 && static_cast<std::size_t>(childIndex) < body->_children.size()) {
    return body->_children[static_cast<std::size_t>(childIndex)];
  }
  return body->_children.front();
}

}  // namespace Vorn::Engine
