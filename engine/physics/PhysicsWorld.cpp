#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletDynamicsCommon.h>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Dispatch.h"
#include "engine/physics/Rigidbody.h"

namespace Vorn::Engine {
namespace {

// Bullet's user index tells which kind of component owns a simulation object.
constexpr int OwnedByCollider = 1;
constexpr int OwnedByBody = 2;

// Bullet wants finite rays; 100 km stands in for an unlimited one.
constexpr float LongestRay = 1.0e5f;

// A contact counts once the shapes are this close (Bullet keeps points a little apart too).
constexpr float CollisionContactDistance = 0.01f;
constexpr float TriggerContactDistance = 0.0f;

btVector3 ToBt(const Vec3& v) {
  return btVector3(v.x, v.y, v.z);
}
Vec3 FromBt(const btVector3& v) {
  return Vec3(v.x(), v.y(), v.z());
}
btQuaternion ToBt(const Quat& q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
Quat FromBt(const btQuaternion& q) {
  return Quat(q.w(), q.x(), q.y(), q.z());
}
btTransform Pose(const Vec3& p, const Quat& q) {
  return btTransform(ToBt(q), ToBt(p));
}

std::string Text(const Vec3& v) {
  std::ostringstream out;
  out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return out.str();
}

// Bullet's damping is a fraction lost per second, applied as (1 - d)^dt; ours is the
// per-step factor 1 / (1 + dt * drag).
float DampingFor(float drag, float dt) {
  if (!(drag > 0) || !(dt > 0)) return 0.0f;
  const float perStep = 1.0f / (1.0f + dt * drag);
  return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

bool Close(const Vec3& a, const Vec3& b) {
  return glm::length(a - b) < 1e-5f;
}

}  // namespace

// --- Bullet objects ------------------------------------------------------------------

struct PhysicsWorld::Bullet {
  struct Filter final : btOverlapFilterCallback {
    const PhysicsWorld* owner = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
      const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
      if (!a || !b) return true;
      return owner->PassesFilter(*a, *b);
    }
  };

  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  Filter filter;
};

bool PhysicsWorld::Pair::operator<(const Pair& o) const {
  if (a->_id != o.a->_id) return a->_id < o.a->_id;
  return b->_id < o.b->_id;
}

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

// --- layers and ignored pairs ----------------------------------------------------------

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a >= Layers::Count || b < 0 || b >= Layers::Count) {
    Log::Error("SetLayerCollision(" + std::to_string(a) + ", " + std::to_string(b) + "): layers are 0..31");
    return;
  }
  const bool before = GetLayerCollision(a, b);
  if (collide) {
    _layerMasks[a] |= Layers::Mask(b);
    _layerMasks[b] |= Layers::Mask(a);
  } else {
    _layerMasks[a] &= ~Layers::Mask(b);
    _layerMasks[b] &= ~Layers::Mask(a);
  }
  if (before != collide) RefreshAllPairs();
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
  if (a < 0 || a >= Layers::Count || b < 0 || b >= Layers::Count) return false;
  return (_layerMasks[a] & Layers::Mask(b)) != 0;
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  if (a._id == 0) a._id = _nextId++;
  if (b._id == 0) b._id = _nextId++;
  const auto key = std::minmax(a._id, b._id);
  const auto it = std::find(_ignored.begin(), _ignored.end(), std::pair(key.first, key.second));
  if (ignore == (it != _ignored.end())) return;
  if (ignore) {
    _ignored.emplace_back(key.first, key.second);
    a._hasIgnores = b._hasIgnores = true;
  } else {
    _ignored.erase(it);
  }
  RefreshAllPairs();
}

bool PhysicsWorld::IsCollisionIgnored(const Collider& a, const Collider& b) const {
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
    if (b->_inBullet) {
      RemoveBodyFromBullet(*b);
      AddBodyToBullet(*b);
    }
  }
}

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
      for (const Collider* c : r->_children) s.ignores = s.ignores || c->_hasIgnores;
    }
    return s;
  };
  const Side sa = describe(a);
  const Side sb = describe(b);
  if ((_layerMasks[sa.layer] & Layers::Mask(sb.layer)) == 0) return false;
  if (sa.body && sa.body == sb.body) return false;  // a trigger riding on its own body
  if (!sa.body && !sb.body) return false;           // neither moves
  if (!sa.trigger && !sb.trigger && !sa.dynamic && !sb.dynamic) return false;
  if (sa.ignores && sb.ignores && !_ignored.empty()) {
    auto colliders = [](const btCollisionObject& o,
                        const Collider*(&out)[1]) -> std::pair<const Collider* const*, std::size_t> {
      if (o.getUserIndex() == OwnedByCollider) {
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
        if (IsCollisionIgnored(*listA[i], *listB[j])) return false;
      }
    }
  }
  return true;
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject& object, int childIndex) const {
  if (object.getUserIndex() == OwnedByCollider) return static_cast<Collider*>(object.getUserPointer());
  if (object.getUserIndex() != OwnedByBody) return nullptr;
  const auto* body = static_cast<const Rigidbody*>(object.getUserPointer());
  if (body->_children.empty()) return nullptr;
  if (body->_useCompound && childIndex >= 0 && static_cast<std::size_t>(childIndex) < body->_children.size()) {
    return body->_children[static_cast<std::size_t>(childIndex)];
  }
  return body->_children.front();
}

// --- registration ----------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& c) {
  if (c._world == this) return;
  c._world = this;
  if (c._id == 0) c._id = _nextId++;
  c._index = _colliders.size();
  c._pending = true;
  c._body = nullptr;
  _colliders.push_back(&c);
  _structureDirty = true;
}

void PhysicsWorld::RemoveCollider(Collider& c, bool deliverExits) {
  if (c._world != this) return;
  EndPairsOf(c, deliverExits);
  DetachFromBullet(c);
  c._shape.reset();
  c._meshData.reset();
  _appliedValid = false;  // the list order changes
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
  for (ConfigurableJoint* j : _joints) {
    if (j->_builtA == &b || j->_builtB == &b) {
      DestroyJointConstraint(*j);
      j->_pending = true;
    }
  }
  if (b._body) {
    if (!b._appliedKinematic) {
      b._velocity = FromBt(b._body->getLinearVelocity());
      b._angularVelocity = FromBt(b._body->getAngularVelocity());
    }
    b._sleepRequested = b._body->getActivationState() == ISLAND_SLEEPING && !b._appliedKinematic;
  }
  RemoveBodyFromBullet(b);
  auto release = [&](std::vector<Collider*>& list) {
    for (Collider* c : list) {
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
  b._body.reset();
  b._compound.reset();
  b._empty.reset();
  Rigidbody* last = _bodies.back();
  _bodies[b._index] = last;
  last->_index = b._index;
  _bodies.pop_back();
  b._world = nullptr;
  _structureDirty = true;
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
  DestroyJointConstraint(j);
  ConfigurableJoint* last = _joints.back();
  _joints[j._index] = last;
  last->_index = j._index;
  _joints.pop_back();
  j._world = nullptr;
}

void PhysicsWorld::MarkBodyDirty(Rigidbody& b) {
  b._pending = true;
  _structureDirty = true;
}

// Takes a collider out of the simulation without touching its pair records.
void PhysicsWorld::DetachFromBullet(Collider& c) {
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

// --- exits -----------------------------------------------------------------------------

// Ends every pair of a collider that leaves. An enter that was not delivered yet is
// dropped together with its exit, so each side sees enter and exit both or neither.
void PhysicsWorld::EndPairsOf(Collider& c, bool deliverExits) {
  std::size_t droppedEnters = 0;
  for (std::size_t i = _eventCursor; i < _events.size(); ++i) {
    Event& e = _events[i];
    if (e.a != &c && e.b != &c) continue;
    if (e.kind == EventKind::TriggerEnter || e.kind == EventKind::CollisionEnter) {
      _droppedEnters.push_back({e.a, e.b, e.kind == EventKind::TriggerEnter});
      ++droppedEnters;
    } else if (e.kind != EventKind::CollisionStay && deliverExits) {
      _pendingExits.push_back({e.a, e.b, e.kind == EventKind::TriggerExit});
    }
    e.a = e.b = nullptr;
  }
  auto it = std::remove_if(_pairs.begin(), _pairs.end(), [&](const Pair& p) {
    if (p.a != &c && p.b != &c) return false;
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

void PhysicsWorld::FlushExits() {
  // Nested calls (an exit callback that destroys something) drain the same queue.
  while (_exitCursor < _pendingExits.size()) {
    const Pair p = _pendingExits[_exitCursor++];
    const EventKind kind = p.trigger ? EventKind::TriggerExit : EventKind::CollisionExit;
    DeliverTo(*p.a, *p.b, kind, 0, 0, true);
    if (p.a->IsAlive() && p.b->IsAlive()) DeliverTo(*p.b, *p.a, kind, 0, 0, false);
  }
  if (_exitDepth == 0) {
    _pendingExits.clear();
    _exitCursor = 0;
  }
}

// --- mirroring -------------------------------------------------------------------------

void PhysicsWorld::ResolveCollider(Collider& c) {
  DetachFromBullet(c);
  Rigidbody* body = nullptr;
  for (SceneObject* o = &c.Owner(); o && !body; o = o->Parent()) {
    for (std::size_t i = 0; i < o->ComponentCount() && !body; ++i) {
      auto* r = dynamic_cast<Rigidbody*>(&o->ComponentAt(i));
      if (r && r->_world == this) body = r;
    }
  }
  c._appliedTrigger = c.isTrigger;
  c._appliedKey = c.CurrentKey();
  c._appliedCenter = c.center;
  c._layer = c.Owner().Layer();
  c._pending = false;
  c._body = body;
  if (body && !c._appliedTrigger) {
    body->_parts.push_back(&c);
    MarkBodyDirty(*body);
    return;
  }
  if (body) body->_triggers.push_back(&c);
  BuildStandalone(c);
}

void PhysicsWorld::BuildStandalone(Collider& c) {
  if (c._object) {
    _bullet->world.removeCollisionObject(c._object.get());
    c._object.reset();
  }
  Transform& t = c.GetTransform();
  c._appliedScale = t.LossyScale();
  c._version = t.Version();
  std::string error;
  c._shape = c.BuildShape(c._appliedScale, false, error);
  if (!c._shape) {
    Log::Error(c.Describe() + " is left out of the physics world: " + error);
    return;
  }
  const Vec3 position = t.TransformPoint(c._appliedCenter);
  const Quat rotation = t.Rotation();
  if (!Math::IsFinite(position) || !Math::IsFinite(rotation)) {
    Log::Error(c.Describe() + " is left out of the physics world: its pose is not finite");
    c._shape.reset();
    return;
  }
  c._object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *c._object;
  o.setCollisionShape(c._shape.get());
  o.setWorldTransform(Pose(position, rotation));
  o.setUserPointer(&c);
  o.setUserIndex(OwnedByCollider);
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (c._body) flags = btCollisionObject::CF_KINEMATIC_OBJECT;
  if (c._appliedTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o.setCollisionFlags(flags);
  // A trigger riding on a body is tested every step; a static collider only by the things
  // that move against it.
  o.setActivationState(c._body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  _bullet->world.addCollisionObject(&o, 1, -1);
}

void PhysicsWorld::SyncStandalonePose(Collider& c) {
  Transform& t = c.GetTransform();
  const std::uint64_t version = t.Version();
  if (version == c._version) return;
  c._version = version;
  const Vec3 scale = t.LossyScale();
  if (!Close(scale, c._appliedScale)) {
    BuildStandalone(c);
    return;
  }
  if (!c._object) return;
  const Vec3 position = t.TransformPoint(c._appliedCenter);
  const Quat rotation = t.Rotation();
  if (!Math::IsFinite(position) || !Math::IsFinite(rotation)) {
    Log::Error(c.Describe() + ": its pose is not finite; the collider stays where it was");
    return;
  }
  c._object->setWorldTransform(Pose(position, rotation));
  c._object->setInterpolationWorldTransform(c._object->getWorldTransform());
  _bullet->world.updateSingleAabb(c._object.get());
}

void PhysicsWorld::RemoveBodyFromBullet(Rigidbody& b) {
  if (!b._inBullet) return;
  _bullet->world.removeRigidBody(b._body.get());
  b._inBullet = false;
}

void PhysicsWorld::AddBodyToBullet(Rigidbody& b) {
  if (b._inBullet || !b._body) return;
  _bullet->world.addRigidBody(b._body.get(), 1, -1);
  b._inBullet = true;
}

void PhysicsWorld::BuildBody(Rigidbody& b) {
  RemoveBodyFromBullet(b);
  b._pending = false;
  Transform& t = b.GetTransform();
  const Vec3 position = t.Position();
  const Quat rotation = t.Rotation();
  if (!Math::IsFinite(position) || !Math::IsFinite(rotation)) {
    Log::Error(b.Describe() + " is left out of the physics world: its pose is not finite");
    return;
  }
  const Vec3 scale = t.LossyScale();
  const Quat inverse = glm::inverse(rotation);
  const bool dynamic = !b.isKinematic;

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
    c->_appliedScale = ct.LossyScale();
    c->_appliedKey = c->CurrentKey();
    c->_appliedCenter = c->center;
    c->_layer = c->Owner().Layer();
    std::string error;
    c->_shape = c->BuildShape(c->_appliedScale, dynamic, error);
    if (!c->_shape) {
      Log::Error(c->Describe() + " is left out of the physics world: " + error);
      continue;
    }
    if (dynamic && c->_shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) continue;
    placed.push_back({c, inverse * (ct.TransformPoint(c->center) - position), inverse * ct.Rotation(),
                      std::max(c->Volume(c->_appliedScale), 1e-9f)});
  }

  if (b._customCenter) {
    b._comOffset = b._centerLocal * scale;
  } else {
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
      p.collider->_childIndex = static_cast<int>(b._children.size());
      compound->addChildShape(Pose(p.position - b._comOffset, p.rotation), p.collider->_shape.get());
      b._children.push_back(p.collider);
    }
    shape = compound.get();
    b._compound = std::move(compound);
    b._useCompound = true;
  } else {
    if (!b._empty) b._empty = std::make_unique<btEmptyShape>();
    shape = b._empty.get();
  }
  if (!b._useCompound) b._compound.reset();

  const btTransform pose = Pose(position + rotation * b._comOffset, rotation);
  if (!b._body) {
    btRigidBody::btRigidBodyConstructionInfo info(b._appliedMass, nullptr, shape);
    b._body = std::make_unique<btRigidBody>(info);
    b._body->setUserPointer(&b);
    b._body->setUserIndex(OwnedByBody);
    b._body->setFlags(b._body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b._body->setWorldTransform(pose);
    b._body->setInterpolationWorldTransform(pose);
    b._appliedKinematic = !b.isKinematic;  // forces the first application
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
  b._appliedMass = -1;
  ApplyBodySettings(b, _lastStep);
  AddBodyToBullet(b);
  if (b._sleepRequested && !b._appliedKinematic) {
    b._body->setActivationState(ISLAND_SLEEPING);
  }
}

void PhysicsWorld::ApplyBodySettings(Rigidbody& b, float dt) {
  btRigidBody& body = *b._body;
  if (!(b.mass > 0) || !std::isfinite(b.mass)) {
    const float keep = b._appliedMass > 0 ? b._appliedMass : 1.0f;
    Log::Error(b.Describe() + ": mass " + std::to_string(b.mass) + " must be a finite number above 0; it stays " +
               std::to_string(keep));
    b.mass = keep;
  }
  if (!std::isfinite(b.drag) || b.drag < 0) {
    Log::Error(b.Describe() + ": drag " + std::to_string(b.drag) + " must be 0 or more; it stays " +
               std::to_string(std::max(b._appliedDrag, 0.0f)));
    b.drag = std::max(b._appliedDrag, 0.0f);
  }
  if (!std::isfinite(b.angularDrag) || b.angularDrag < 0) {
    Log::Error(b.Describe() + ": angular drag " + std::to_string(b.angularDrag) + " must be 0 or more; it stays " +
               std::to_string(std::max(b._appliedAngularDrag, 0.0f)));
    b.angularDrag = std::max(b._appliedAngularDrag, 0.0f);
  }
  const int layer = b.Owner().Layer();
  const bool kindChanged = b.isKinematic != b._appliedKinematic;
  if (kindChanged || b.mass != b._appliedMass) {
    const bool wasIn = b._inBullet;
    if (kindChanged) RemoveBodyFromBullet(b);
    if (b.isKinematic) {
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
        body.getCollisionShape()->calculateLocalInertia(b.mass, inertia);
      } else {
        inertia = btVector3(1, 1, 1) * (b.mass * 0.1f);
      }
      body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      body.setMassProps(b.mass, inertia);
      if (kindChanged) {
        body.forceActivationState(ACTIVE_TAG);
        body.setLinearVelocity(ToBt(b._velocity) * body.getLinearFactor());
        body.setAngularVelocity(ToBt(b._angularVelocity) * body.getAngularFactor());
      }
      body.activate(true);
    }
    body.updateInertiaTensor();
    b._appliedKinematic = b.isKinematic;
    b._appliedMass = b.mass;
    b._appliedGravity = !b.useGravity;  // re-apply with the new mass
    if (kindChanged && wasIn) AddBodyToBullet(b);
  }
  if (layer != b._layer) {
    b._layer = layer;
    if (b._inBullet) {
      RemoveBodyFromBullet(b);
      AddBodyToBullet(b);
    }
  }
  if (b.useGravity != b._appliedGravity) {
    body.setGravity(b.useGravity && !b.isKinematic ? ToBt(_gravity) : btVector3(0, 0, 0));
    b._appliedGravity = b.useGravity;
  }
  if (b.drag != b._appliedDrag || b.angularDrag != b._appliedAngularDrag || dt != b._appliedStep) {
    body.setDamping(DampingFor(b.drag, dt), DampingFor(b.angularDrag, dt));
    b._appliedDrag = b.drag;
    b._appliedAngularDrag = b.angularDrag;
    b._appliedStep = dt;
  }
  if (b.constraints != b._appliedConstraints || kindChanged) {
    const auto c = b.constraints;
    using RC = RigidbodyConstraints;
    body.setLinearFactor(btVector3(HasFlag(c, RC::FreezePositionX) ? 0 : 1, HasFlag(c, RC::FreezePositionY) ? 0 : 1,
                                   HasFlag(c, RC::FreezePositionZ) ? 0 : 1));
    body.setAngularFactor(btVector3(HasFlag(c, RC::FreezeRotationX) ? 0 : 1, HasFlag(c, RC::FreezeRotationY) ? 0 : 1,
                                    HasFlag(c, RC::FreezeRotationZ) ? 0 : 1));
    body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
    body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
    b._appliedConstraints = c;
  }
}

// A step updates the bounds of what it simulates; between steps a query must update those
// of a body it moved itself. Right after a step every active body's bounds are refreshed
// anyway (PrepareQuery), which covers a moved body: moving it wakes it.
void PhysicsWorld::QueryBoundsMoved(Rigidbody& b) {
  if (!_aabbsStale && b._inBullet) _bullet->world.updateSingleAabb(b._body.get());
}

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
      t.SetPositionAndRotation(b._lastPosition, b._lastRotation);
    } else {
      position = p;
      rotation = q;
      if (!Close(t.LossyScale(), b._appliedScale)) MarkBodyDirty(b);
    }
    b._version = t.Version();
  }
  if (b._appliedKinematic) {
    bool travels = false;
    if (!forQuery) {
      if (b._hasMovePosition) {
        position = b._movePosition;
        b._hasMovePosition = false;
        travels = true;
      } else if (b._velocity != Vec3(0)) {
        position += b._velocity * dt;
        travels = true;
      }
      if (b._hasMoveRotation) {
        rotation = b._moveRotation;
        b._hasMoveRotation = false;
        travels = true;
      } else if (const float w = glm::length(b._angularVelocity); w > 0) {
        rotation = glm::normalize(glm::angleAxis(w * dt, b._angularVelocity / w) * rotation);
        travels = true;
      }
    }
    if (!moved && !travels) return;
    const btTransform pose = Pose(position + rotation * b._comOffset, rotation);
    body.setWorldTransform(pose);
    // A transform that was set is a jump; travelling by velocity or MovePosition is motion
    // that pushes what is in the way.
    if (!travels) body.setInterpolationWorldTransform(pose);
    b._lastPosition = position;
    b._lastRotation = rotation;
    b._kinematicMoved = travels;
    if (forQuery) QueryBoundsMoved(b);
    return;
  }
  if (moved) {
    const btTransform pose = Pose(position + rotation * b._comOffset, rotation);
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    body.activate();
    b._lastPosition = position;
    b._lastRotation = rotation;
    if (forQuery) QueryBoundsMoved(b);
  }
  if (!forQuery) {
    if (b._angularAcceleration != Vec3(0)) {
      body.setAngularVelocity(body.getAngularVelocity() + ToBt(b._angularAcceleration * dt) * body.getAngularFactor());
      b._angularAcceleration = Vec3(0);
      body.activate();
    }
    b._preStepVelocity = FromBt(body.getLinearVelocity());
  }
}

// Queries come in bursts between steps (turrets, pointers, AI) and mostly find nothing
// moved since the one before: the global transform counter tells so at once, and then only
// the collider settings (plain fields, written without notice) are compared.
void PhysicsWorld::PrepareQuery() {
  const std::uint64_t changes = Transform::ChangeCount();
  const bool posesChanged = changes != _queryChanges;
  // Taken before preparing: a transform that the preparation itself puts back counts as a
  // change for the next query, whose preparation then follows it.
  _queryChanges = changes;
  if (!posesChanged && !_structureDirty && CollidersAsApplied()) {
    PrepareJoints();
  } else {
    Prepare(_lastStep, true, posesChanged);
    RecordApplied();
  }
  if (_aabbsStale) {
    _bullet->world.updateAabbs();
    _aabbsStale = false;
  }
}

void PhysicsWorld::Prepare(float dt, bool forQuery, bool syncPoses) {
  bool structureChanged = _structureDirty;
  _structureDirty = false;
  // Colliders first: they may attach to bodies and mark them for a rebuild.
  for (std::size_t i = 0; i < _colliders.size(); ++i) {
    Collider& c = *_colliders[i];
    if (c._pending || c.isTrigger != c._appliedTrigger) {
      ResolveCollider(c);
      continue;
    }
    const bool shapeChanged = !(c.CurrentKey() == c._appliedKey) || c.center != c._appliedCenter;
    if (c._body && !c._appliedTrigger) {
      if (shapeChanged) MarkBodyDirty(*c._body);
      continue;
    }
    if (shapeChanged) {
      c._appliedKey = c.CurrentKey();
      c._appliedCenter = c.center;
      BuildStandalone(c);
      continue;
    }
    if (const int layer = c.Owner().Layer(); layer != c._layer) {
      c._layer = layer;
      if (c._object) {
        _bullet->world.removeCollisionObject(c._object.get());
        _bullet->world.addCollisionObject(c._object.get(), 1, -1);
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

// True when Prepare's collider loop would do nothing, given that no transform changed and
// the structure flag is clear (so nothing is pending). Every query runs it over every
// collider, so it stays lean: the applied side comes from one dense array, the live side
// from the end of each collider, where its settings sit next to the shape fields of the
// derived class; the float compares go four at a time.
bool PhysicsWorld::CollidersAsApplied() const {
  if (!_appliedValid || _applied.size() != _colliders.size()) return false;
  // The semantics of Prepare's float compares: a NaN setting counts as changed, -0 as 0.
  using Float4 = float __attribute__((vector_size(16)));
  const std::size_t count = _colliders.size();
  for (std::size_t i = 0; i < count; ++i) {
    const Collider& c = *_colliders[i];
    const AppliedSettings& a = _applied[i];
    const auto kind = static_cast<Collider::Kind>(a.kind);
    if (kind == Collider::Kind::Other) {
      if (!ColliderAsApplied(c)) return false;
      continue;
    }
    const Collider::ShapeKey key = c.CurrentKey(kind);
    const auto& v = key.values;
    const Float4 live0 = {c.center.x, c.center.y, c.center.z, v[0]};
    const Float4 live1 = {v[1], v[2], v[3], c.isTrigger ? 1.0f : 0.0f};
    Float4 applied0, applied1;
    std::memcpy(&applied0, a.numbers.data(), sizeof applied0);
    std::memcpy(&applied1, a.numbers.data() + 4, sizeof applied1);
    const auto unequal = (live0 != applied0) | (live1 != applied1);
    std::uint64_t lanes[2];
    std::memcpy(lanes, &unequal, sizeof lanes);
    if ((lanes[0] | lanes[1]) != 0) return false;
    if (a.standalone && c.Owner().Layer() != a.layer) return false;
  }
  return true;
}

// The comparisons of Prepare's collider loop for one collider, from its own record.
bool PhysicsWorld::ColliderAsApplied(const Collider& c) const {
  if (c._pending || c.isTrigger != c._appliedTrigger) return false;
  if (!(c.CurrentKey() == c._appliedKey) || c.center != c._appliedCenter) return false;
  return (c._body && !c._appliedTrigger) || c.Owner().Layer() == c._layer;
}

void PhysicsWorld::RecordApplied() {
  _applied.resize(_colliders.size());
  for (std::size_t i = 0; i < _colliders.size(); ++i) {
    const Collider& c = *_colliders[i];
    const Vec3& center = c._appliedCenter;
    const auto& v = c._appliedKey.values;
    AppliedSettings& a = _applied[i];
    a.numbers = {center.x, center.y, center.z, v[0], v[1], v[2], v[3], c._appliedTrigger ? 1.0f : 0.0f};
    a.kind = static_cast<std::uint8_t>(c._kind);
    a.standalone = !c._body || c._appliedTrigger;
    a.layer = static_cast<std::uint8_t>(c._layer);
  }
  _appliedValid = true;
}

// A joint waiting for its bodies (or for `connectedBody` to be set) is tried at every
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

// --- joints ----------------------------------------------------------------------------

void PhysicsWorld::BuildJoint(ConfigurableJoint& j) {
  Rigidbody* a = j.Body();
  if (!a || a->_world != this || !a->_body || !a->_inBullet) return;  // waits for its body
  Rigidbody* b = j.connectedBody.Get();
  if (j.connectedBody.WasAssigned() && (!b || b->_world != this || !b->_body || !b->_inBullet)) return;
  if (b == a) {
    Log::Error(j.Describe() + ": a joint cannot connect a body to itself");
    j._pending = false;
    return;
  }
  j._pending = false;
  const Transform& t = j.GetTransform();
  const Vec3 anchor = t.TransformPoint(j.anchor);
  Vec3 x = t.TransformDirection(j.axis);
  Vec3 y = t.TransformDirection(j.secondaryAxis);
  if (!Math::IsFinite(anchor) || !Math::IsFinite(x) || !Math::IsFinite(y) || glm::length(x) < Math::Epsilon) {
    Log::Error(j.Describe() + ": anchor or axis is not usable; the joint is left out");
    return;
  }
  x = glm::normalize(x);
  y = y - x * glm::dot(x, y);
  if (glm::length(y) < Math::Epsilon) y = std::abs(x.y) < 0.9f ? Math::Up - x * x.y : Math::Right - x * x.x;
  y = glm::normalize(y);
  const Vec3 z = glm::cross(x, y);
  const btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
  const btTransform frame(basis, ToBt(anchor));

  const btTransform inA = a->_body->getCenterOfMassTransform().inverse() * frame;
  if (b) {
    const btTransform inB = b->_body->getCenterOfMassTransform().inverse() * frame;
    j._constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*a->_body, *b->_body, inA, inB);
  } else {
    j._constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*a->_body, inA);
  }
  btGeneric6DofSpring2Constraint& c = *j._constraint;
  const JointMotion linear[3] = {j.xMotion, j.yMotion, j.zMotion};
  for (int i = 0; i < 3; ++i) {
    switch (linear[i]) {
      case JointMotion::Locked: c.setLimit(i, 0, 0); break;
      case JointMotion::Limited: c.setLimit(i, -std::abs(j.linearLimit), std::abs(j.linearLimit)); break;
      case JointMotion::Free: c.setLimit(i, 1, -1); break;
    }
  }
  const JointMotion angular[3] = {j.angularXMotion, j.angularYMotion, j.angularZMotion};
  const float low[3] = {j.lowAngularXLimit, -std::abs(j.angularYLimit), -std::abs(j.angularZLimit)};
  const float high[3] = {j.highAngularXLimit, std::abs(j.angularYLimit), std::abs(j.angularZLimit)};
  for (int i = 0; i < 3; ++i) {
    switch (angular[i]) {
      case JointMotion::Locked: c.setLimit(3 + i, 0, 0); break;
      case JointMotion::Limited:
        c.setLimit(3 + i, glm::radians(std::min(low[i], high[i])), glm::radians(std::max(low[i], high[i])));
        break;
      case JointMotion::Free: c.setLimit(3 + i, 1, -1); break;
    }
  }
  for (int i = 0; i < 6; ++i) {
    const bool isLinear = i < 3;
    const JointMotion motion = isLinear ? linear[i] : angular[i - 3];
    const float spring = isLinear ? j.linearSpring : j.angularSpring;
    const float damper = isLinear ? j.linearDamper : j.angularDamper;
    if (motion != JointMotion::Locked && spring > 0) {
      c.enableSpring(i, true);
      c.setStiffness(i, spring);
      c.setDamping(i, std::max(damper, 0.0f));
    }
  }
  c.setEquilibriumPoint();
  const float breakLimit = std::min(j.breakForce, j.breakTorque);
  if (std::isfinite(breakLimit) && breakLimit >= 0) c.setBreakingImpulseThreshold(breakLimit * _lastStep);
  _bullet->world.addConstraint(&c, true);
  j._builtA = a;
  j._builtB = b;
  j._generationA = a->_generation;
  j._generationB = b ? b->_generation : 0;
  a->_body->activate(true);
  if (b) b->_body->activate(true);
}

void PhysicsWorld::DestroyJointConstraint(ConfigurableJoint& j) {
  if (!j._constraint) return;
  _bullet->world.removeConstraint(j._constraint.get());
  j._constraint.reset();
  j._builtA = j._builtB = nullptr;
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
      const btTransform last = Pose(b->_lastPosition + b->_lastRotation * b->_comOffset, b->_lastRotation);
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
      if (pt.getDistance() > (trigger ? TriggerContactDistance : CollisionContactDistance)) continue;
      ContactPoint cp;
      cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
      cp.normal = FromBt(pt.m_normalWorldOnB);  // from body 1 towards body 0
      cp.separation = pt.getDistance();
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
  for (std::size_t i = 0; i < _order.size(); ++i) _order[i] = static_cast<std::uint32_t>(i);
  std::sort(_order.begin(), _order.end(),
            [&](std::uint32_t x, std::uint32_t y) { return _currentPairs[x] < _currentPairs[y]; });

  auto awake = [](const Collider* c) {
    const Rigidbody* r = c->_body;
    return r && r->_body && (r->_appliedKinematic || r->_body->isActive());
  };
  // Merge with the pairs of the last step: new ones enter, gone ones exit.
  _nextPairs.clear();
  std::size_t old = 0;
  for (std::size_t n = 0; n < _order.size(); ++n) {
    const Pair& cur = _currentPairs[_order[n]];
    const auto range = _pairRanges[_order[n]];
    if (!_nextPairs.empty() && _nextPairs.back().a == cur.a && _nextPairs.back().b == cur.b)
      continue;  // duplicate manifold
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
  while (old < _pairs.size()) {
    const Pair& gone = _pairs[old++];
    _events.push_back({gone.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, gone.a, gone.b, 0, 0});
  }
  _pairs.swap(_nextPairs);
  _pairRanges.clear();
}

void PhysicsWorld::DeliverEvents() {
  if (_delivering) return;
  _delivering = true;
  for (std::size_t i = 0; i < _events.size(); ++i) {
    _eventCursor = i + 1;
    const Event e = _events[i];
    if (!e.a || !e.b) continue;
    DeliverTo(*e.a, *e.b, e.kind, e.firstContact, e.contactCount, true);
    if (_events[i].a && _events[i].b) DeliverTo(*e.b, *e.a, e.kind, e.firstContact, e.contactCount, false);
  }
  _events.clear();
  _eventCursor = 0;
  _delivering = false;
  FlushExits();
}

void PhysicsWorld::DeliverTo(Collider& receiver, Collider& other, EventKind kind, std::uint32_t first,
                             std::uint32_t count, bool receiverIsA) {
  if (!receiver.IsAlive() || !other.IsAlive()) return;
  SceneObject* targets[2] = {&receiver.Owner(), nullptr};
  if (Rigidbody* body = receiver._body; body && &body->Owner() != targets[0]) targets[1] = &body->Owner();

  const bool isCollision =
      kind == EventKind::CollisionEnter || kind == EventKind::CollisionStay || kind == EventKind::CollisionExit;
  Collision* collision = nullptr;
  if (isCollision) {
    if (_scratchDepth == _scratch.size()) _scratch.push_back(std::make_unique<Collision>());
    collision = _scratch[_scratchDepth].get();
    collision->collider.Reset(&other);
    collision->rigidbody.Reset(other._body);
    collision->sceneObject.Reset(&other.Owner());
    collision->thisCollider.Reset(&receiver);
    auto velocityOf = [](const Collider& c) {
      const Rigidbody* r = c._body;
      if (!r) return Vec3(0);
      return r->_appliedKinematic ? r->_velocity : r->_preStepVelocity;
    };
    collision->relativeVelocity = count ? velocityOf(receiver) - velocityOf(other) : Vec3(0);
    collision->contacts.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
      ContactPoint cp = _contacts[first + i].point;
      if (!receiverIsA) cp.normal = -cp.normal;
      collision->contacts[i] = cp;
    }
  }
  ++_scratchDepth;
  ++_exitDepth;
  const Ref<Collider> receiverRef(&receiver);
  const Ref<Collider> otherRef(&other);
  for (SceneObject* target : targets) {
    if (!target) continue;
    const Ref<SceneObject> targetRef(target);
    for (std::size_t i = 0; i < target->ComponentCount(); ++i) {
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

// --- queries ---------------------------------------------------------------------------

bool PhysicsWorld::AcceptsQuery(const Collider& c, std::uint32_t mask, QueryTriggers triggers) const {
  if (c._appliedTrigger && triggers == QueryTriggers::Ignore) return false;
  return (mask & Layers::Mask(c.Owner().Layer())) != 0;
}

void PhysicsWorld::FillHit(RaycastHit& hit, Collider& c, const Vec3& point, const Vec3& normal, float distance) const {
  hit.collider = &c;
  hit.rigidbody = c._body;
  hit.sceneObject = &c.Owner();
  hit.point = point;
  hit.normal = glm::length(normal) > Math::Epsilon ? glm::normalize(normal) : normal;
  hit.distance = distance;
}

bool PhysicsWorld::CheckRay(const Ray& ray, float maxDistance, const char* what) const {
  if (!Math::IsFinite(ray.origin) || !Math::IsFinite(ray.direction) || glm::length(ray.direction) < Math::Epsilon) {
    Log::Error(std::string(what) + ": ray from " + Text(ray.origin) + " along " + Text(ray.direction) +
               " is not a finite ray with a direction; no hit");
    return false;
  }
  if (!(maxDistance > 0)) {
    Log::Error(std::string(what) + ": ray length " + std::to_string(maxDistance) + " must be above 0; no hit");
    return false;
  }
  return true;
}

namespace {

// Collects ray hits through the world's collider mapping and filters.
template <class Accept, class Map>
struct RayCallback final : btCollisionWorld::RayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, bool all, Accept accept, Map map)
      : from(from), to(to), all(all), accept(accept), map(map) {}
  btVector3 from, to;
  bool all;
  Accept accept;
  Map map;
  struct Hit {
    Collider* collider;
    float fraction;
    btVector3 normal;
  };
  std::vector<Hit>* hits = nullptr;
  Hit best{nullptr, 1.0f, btVector3(0, 0, 0)};

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return o && o->getUserIndex() != 0;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = map(*r.m_collisionObject, child);
    if (!c || !accept(*c)) return m_closestHitFraction;
    const btVector3 normal = normalInWorldSpace
                                 ? r.m_hitNormalLocal
                                 : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (all) {
      for (Hit& h : *hits) {
        if (h.collider == c) {
          if (r.m_hitFraction < h.fraction) h = {c, r.m_hitFraction, normal};
          return m_closestHitFraction;
        }
      }
      hits->push_back({c, r.m_hitFraction, normal});
      m_collisionObject = r.m_collisionObject;
      return m_closestHitFraction;
    }
    if (r.m_hitFraction < best.fraction || !best.collider) {
      best = {c, r.m_hitFraction, normal};
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
    }
    return r.m_hitFraction;
  }
};

}  // namespace

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                           QueryTriggers triggers) {
  hit = RaycastHit{};
  if (!CheckRay(ray, maxDistance, "Raycast")) return false;
  PrepareQuery();
  const Vec3 direction = glm::normalize(ray.direction);
  const float length = std::min(maxDistance, LongestRay);
  const btVector3 from = ToBt(ray.origin);
  const btVector3 to = ToBt(ray.origin + direction * length);
  auto accept = [&](const Collider& c) { return AcceptsQuery(c, layerMask, triggers); };
  auto map = [&](const btCollisionObject& o, int child) { return ColliderOf(o, child); };
  RayCallback<decltype(accept), decltype(map)> callback(from, to, false, accept, map);
  _bullet->world.rayTest(from, to, callback);
  if (!callback.best.collider) return false;
  const float distance = callback.best.fraction * length;
  FillHit(hit, *callback.best.collider, ray.origin + direction * distance, FromBt(callback.best.normal), distance);
  return true;
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           std::uint32_t layerMask, QueryTriggers triggers) {
  return Raycast(Ray{origin, direction}, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                                 QueryTriggers triggers) {
  std::vector<RaycastHit> hits;
  RaycastAll(ray, hits, maxDistance, layerMask, triggers);
  return hits;
}

std::size_t PhysicsWorld::RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance,
                                     std::uint32_t layerMask, QueryTriggers triggers) {
  hits.clear();
  if (!CheckRay(ray, maxDistance, "RaycastAll")) return 0;
  PrepareQuery();
  const Vec3 direction = glm::normalize(ray.direction);
  const float length = std::min(maxDistance, LongestRay);
  const btVector3 from = ToBt(ray.origin);
  const btVector3 to = ToBt(ray.origin + direction * length);
  auto accept = [&](const Collider& c) { return AcceptsQuery(c, layerMask, triggers); };
  auto map = [&](const btCollisionObject& o, int child) { return ColliderOf(o, child); };
  using Callback = RayCallback<decltype(accept), decltype(map)>;
  Callback callback(from, to, true, accept, map);
  thread_local std::vector<Callback::Hit> raw;
  raw.clear();
  callback.hits = &raw;
  _bullet->world.rayTest(from, to, callback);
  std::sort(raw.begin(), raw.end(), [](const auto& x, const auto& y) { return x.fraction < y.fraction; });
  for (const auto& h : raw) {
    RaycastHit out;
    const float distance = h.fraction * length;
    FillHit(out, *h.collider, ray.origin + direction * distance, FromBt(h.normal), distance);
    hits.push_back(out);
  }
  return hits.size();
}

bool PhysicsWorld::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                              QueryTriggers triggers) {
  hit = RaycastHit{};
  if (!CheckRay(ray, maxDistance, "SphereCast")) return false;
  if (!(radius > 0) || !std::isfinite(radius)) {
    Log::Error("SphereCast: radius " + std::to_string(radius) + " must be a finite number above 0; no hit");
    return false;
  }
  PrepareQuery();
  const Vec3 direction = glm::normalize(ray.direction);
  const float length = std::min(maxDistance, LongestRay);
  struct Callback final : btCollisionWorld::ConvexResultCallback {
    PhysicsWorld* world;
    std::uint32_t mask;
    QueryTriggers triggers;
    Collider* collider = nullptr;
    btVector3 point, normal;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      return o && o->getUserIndex() != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
      const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      Collider* c = world->ColliderOf(*r.m_hitCollisionObject, child);
      if (!c || !world->AcceptsQuery(*c, mask, triggers)) return m_closestHitFraction;
      if (r.m_hitFraction > m_closestHitFraction && collider) return m_closestHitFraction;
      collider = c;
      m_closestHitFraction = r.m_hitFraction;
      point = r.m_hitPointLocal;
      normal = normalInWorldSpace ? r.m_hitNormalLocal
                                  : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      return r.m_hitFraction;
    }
  } callback;
  callback.world = this;
  callback.mask = layerMask;
  callback.triggers = triggers;
  btSphereShape sphere(radius);
  const btTransform from(btQuaternion::getIdentity(), ToBt(ray.origin));
  const btTransform to(btQuaternion::getIdentity(), ToBt(ray.origin + direction * length));
  _bullet->world.convexSweepTest(&sphere, from, to, callback);
  if (!callback.collider) return false;
  FillHit(hit, *callback.collider, FromBt(callback.point), FromBt(callback.normal),
          callback.m_closestHitFraction * length);
  return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, std::uint32_t layerMask,
                                                   QueryTriggers triggers) {
  std::vector<Collider*> out;
  if (!Math::IsFinite(center) || !(radius > 0) || !std::isfinite(radius)) {
    Log::Error("OverlapSphere at " + Text(center) + " with radius " + std::to_string(radius) +
               ": needs a finite centre and a radius above 0; nothing found");
    return out;
  }
  PrepareQuery();
  btSphereShape sphere(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  struct Callback final : btCollisionWorld::ContactResultCallback {
    PhysicsWorld* world;
    const btCollisionObject* probe;
    std::uint32_t mask;
    QueryTriggers triggers;
    std::vector<Collider*>* out;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      return o && o->getUserIndex() != 0;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
      if (cp.getDistance() > 0) return 0;
      const bool probeFirst = w0->getCollisionObject() == probe;
      const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
      Collider* c = world->ColliderOf(*other, probeFirst ? index1 : index0);
      if (!c || !world->AcceptsQuery(*c, mask, triggers)) return 0;
      if (std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
      return 0;
    }
  } callback;
  callback.world = this;
  callback.probe = &probe;
  callback.mask = layerMask;
  callback.triggers = triggers;
  callback.out = &out;
  _bullet->world.contactTest(&probe, callback);
  return out;
}

}  // namespace Vorn::Engine
