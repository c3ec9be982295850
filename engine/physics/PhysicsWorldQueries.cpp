// Queries on the simulation as it is at the moment of the call: rays, swept spheres and
// overlaps, each filtered by layer mask and triggers.

#include <algorithm>
#include <cmath>
#include <vector>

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

// --- queries ---------------------------------------------------------------------------

bool PhysicsWorld::AcceptsQuery(const Collider& c, std::uint32_t mask, TriggerFilter triggers) const {
  // Uses the trigger state last applied to the simulation, while the layer below is read live from
  // the scene object, so a layer change counts for the very next query.
  if (c._appliedTrigger && triggers == TriggerFilter::Exclude) return false;
  return (mask & Layers::Mask(c.Owner().Layer())) != 0;
}

void PhysicsWorld::FillHit(RayHit& hit, Collider& c, const Vec3& point, const Vec3& normal, float distance) const {
  hit.collider = &c;
  hit.rigidbody = c._body;
  hit.sceneObject = &c.Owner();
  hit.point = point;
  // A normal of almost no length is passed on as it is, since normalizing it would divide by zero.
  hit.normal = glm::length(normal) > Math::Epsilon ? glm::normalize(normal) : normal;
  hit.distance = distance;
}

bool PhysicsWorld::CheckRay(const Ray& ray, float maxDistance, const char* what) const {
  if (!Math::IsFinite(ray.origin) || !Math::IsFinite(ray.direction) || glm::length(ray.direction) < Math::Epsilon) {
    Log::Error(std::string(what) + ": ray from " + Text(ray.origin) + " along " + Text(ray.direction) +
               " is not a finite ray with a direction; no hit");
    return false;
  }
  // Written as a negation so that NaN is refused too. Infinity passes here and is cut to
  // LongestRay by the callers.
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
  // Used only when all is true; the caller owns the vector and must set it before the test.
  std::vector<Hit>* hits = nullptr;
  // Fractions run from 0 at the start of the ray to 1 at its end.
  Hit best{nullptr, 1.0f, btVector3(0, 0, 0)};

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // Objects with user index 0 are skipped before any shape test. This replaces Bullet's own
    // group and mask check; layers and triggers are filtered per collider once a hit arrives.
    return o && o->getUserIndex() != 0;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a compound shape Bullet passes the child index in m_triangleIndex; -1 stands for a hit
    // without shape details.
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = map(*r.m_collisionObject, child);
    // Returning the unchanged fraction keeps the ray at its present length, so a filtered collider
    // does not hide what lies behind it.
    if (!c || !accept(*c)) return m_closestHitFraction;
    const btVector3 normal = normalInWorldSpace
                                 ? r.m_hitNormalLocal
                                 : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // This branch leaves m_closestHitFraction at its starting value, so Bullet goes on reporting
    // hits beyond the ones already found.
    if (all) {
      for (Hit& h : *hits) {
        if (h.collider == c) {
          // A collider can be hit more than once, for example on several triangles. It keeps one
          // entry with the nearest hit: 0.6 followed by 0.4 leaves 0.4.
          if (r.m_hitFraction < h.fraction) h = {c, r.m_hitFraction, normal};
          return m_closestHitFraction;
        }
      }
      hits->push_back({c, r.m_hitFraction, normal});
      m_collisionObject = r.m_collisionObject;
      return m_closestHitFraction;
    }
    // The second condition admits a hit at exactly 1, the very end of the ray, which is not below
    // the starting fraction.
    if (r.m_hitFraction < best.fraction || !best.collider) {
      best = {c, r.m_hitFraction, normal};
      // Shortens the ray for the rest of the test, so Bullet can pass over anything farther away.
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
    }
    return r.m_hitFraction;
  }
};

}  // namespace

bool PhysicsWorld::RayTest(const Ray& ray, RayHit& hit, float maxDistance, std::uint32_t layerMask,
                           TriggerFilter triggers) {
  // Reset before the checks, so a refused or missed ray does not leave the caller with an earlier
  // hit.
  hit = RayHit{};
  if (!CheckRay(ray, maxDistance, "RayTest")) return false;
  // Scene changes since the last preparation have to reach Bullet before the test, or the ray
  // would meet old poses and shapes.
  PrepareQuery();
  // With a unit direction, fraction times length is a world distance whatever the caller's vector
  // measured: direction (0, 0, 2), maxDistance 10 and fraction 0.25 give 2.5.
  const Vec3 direction = glm::normalize(ray.direction);
  // Also turns an infinite maxDistance into a finite end point.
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

bool PhysicsWorld::RayTest(const Vec3& origin, const Vec3& direction, RayHit& hit, float maxDistance,
                           std::uint32_t layerMask, TriggerFilter triggers) {
  return RayTest(Ray{origin, direction}, hit, maxDistance, layerMask, triggers);
}

std::vector<RayHit> PhysicsWorld::RayTestAll(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                             TriggerFilter triggers) {
  std::vector<RayHit> hits;
  RayTestAll(ray, hits, maxDistance, layerMask, triggers);
  return hits;
}

std::size_t PhysicsWorld::RayTestAll(const Ray& ray, std::vector<RayHit>& hits, float maxDistance,
                                     std::uint32_t layerMask, TriggerFilter triggers) {
  // Emptied even when the ray is then refused, so the count returned matches the vector.
  hits.clear();
  if (!CheckRay(ray, maxDistance, "RayTestAll")) return 0;
  PrepareQuery();
  const Vec3 direction = glm::normalize(ray.direction);
  const float length = std::min(maxDistance, LongestRay);
  const btVector3 from = ToBt(ray.origin);
  const btVector3 to = ToBt(ray.origin + direction * length);
  auto accept = [&](const Collider& c) { return AcceptsQuery(c, layerMask, triggers); };
  auto map = [&](const btCollisionObject& o, int child) { return ColliderOf(o, child); };
  using Callback = RayCallback<decltype(accept), decltype(map)>;
  Callback callback(from, to, true, accept, map);
  // Kept per thread so its capacity is reused from call to call; it must be cleared first because
  // it still holds the previous call's hits.
  thread_local std::vector<Callback::Hit> raw;
  raw.clear();
  callback.hits = &raw;
  _bullet->world.rayTest(from, to, callback);
  // Bullet reports hits in the order it visits objects, so nearest first has to be made here.
  std::sort(raw.begin(), raw.end(), [](const auto& x, const auto& y) { return x.fraction < y.fraction; });
  for (const auto& h : raw) {
    RayHit out;
    const float distance = h.fraction * length;
    FillHit(out, *h.collider, ray.origin + direction * distance, FromBt(h.normal), distance);
    hits.push_back(out);
  }
  return hits.size();
}

bool PhysicsWorld::SweepSphere(const Ray& ray, float radius, RayHit& hit, float maxDistance, std::uint32_t layerMask,
                               TriggerFilter triggers) {
  hit = RayHit{};
  if (!CheckRay(ray, maxDistance, "SweepSphere")) return false;
  if (!(radius > 0) || !std::isfinite(radius)) {
    Log::Error("SweepSphere: radius " + std::to_string(radius) + " must be a finite number above 0; no hit");
    return false;
  }
  PrepareQuery();
  const Vec3 direction = glm::normalize(ray.direction);
  const float length = std::min(maxDistance, LongestRay);
  struct Callback final : btCollisionWorld::ConvexResultCallback {
    PhysicsWorld* world;
    std::uint32_t mask;
    TriggerFilter triggers;
    // Stays null until a hit passes the filters, which is how the outcome is read after the sweep.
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
      // Drops hits farther than the one kept; a hit at an equal fraction replaces it.
      if (r.m_hitFraction > m_closestHitFraction && collider) return m_closestHitFraction;
      collider = c;
      m_closestHitFraction = r.m_hitFraction;
      // Despite its name, this point is in world space for convex sweeps, so unlike the normal it
      // needs no rotation.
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
  // The distance is how far the sphere's centre travels, not how far away the touched point is:
  // radius 1 sent straight at a wall 10 away gives 9.
  FillHit(hit, *callback.collider, FromBt(callback.point), FromBt(callback.normal),
          callback.m_closestHitFraction * length);
  return true;
}

std::vector<Collider*> PhysicsWorld::CollidersInSphere(const Vec3& center, float radius, std::uint32_t layerMask,
                                                       TriggerFilter triggers) {
  std::vector<Collider*> out;
  if (!Math::IsFinite(center) || !(radius > 0) || !std::isfinite(radius)) {
    Log::Error("CollidersInSphere at " + Text(center) + " with radius " + std::to_string(radius) +
               ": needs a finite centre and a radius above 0; nothing found");
    return out;
  }
  PrepareQuery();
  btSphereShape sphere(radius);
  // A temporary object that is never added to the world; contactTest only needs its shape and pose
  // while the call lasts.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  struct Callback final : btCollisionWorld::ContactResultCallback {
    PhysicsWorld* world;
    const btCollisionObject* probe;
    std::uint32_t mask;
    TriggerFilter triggers;
    std::vector<Collider*>* out;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      return o && o->getUserIndex() != 0;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
      // A positive distance is a gap. Bullet can report such near contacts, and only touching or
      // overlapping shapes count: 0.01 is dropped, -0.02 is kept.
      if (cp.getDistance() > 0) return 0;
      // The probe can come in as either object, and the child index must be taken from the same
      // side as the other object.
      const bool probeFirst = w0->getCollisionObject() == probe;
      const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
      Collider* c = world->ColliderOf(*other, probeFirst ? index1 : index0);
      if (!c || !world->AcceptsQuery(*c, mask, triggers)) return 0;
      // One collider can give several contact points but is listed once. The list follows Bullet's
      // reporting order, not distance.
      if (std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
      // The results are gathered in out; the return value carries nothing.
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
