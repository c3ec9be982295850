#pragma once
// The physics service of one application: a Bullet world holding the colliders, bodies
// and joints of every loaded scene. The frame loop drives it as a System: each fixed step
// it mirrors changed transforms and settings into Bullet, steps, writes dynamic poses back,
// and then delivers trigger and collision callbacks. Queries (ray casts, overlaps) see the
// scene as it is at the moment of the call. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"

class btCollisionObject;

namespace Vorn::Engine {

class Collider;
class ConfigurableJoint;
class Rigidbody;

class PhysicsWorld final : public System {
 public:
  explicit PhysicsWorld(Application& app);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The application's world, created on first use.
  static PhysicsWorld& Of(Application& app);
  // The world if one exists.
  static PhysicsWorld* Find(const Application& app);

  Vec3 Gravity() const { return _gravity; }
  void SetGravity(const Vec3& gravity);

  // The collision matrix of the 32 layers; every pair collides by default.
  void SetLayersCollide(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;
  // No contacts or trigger events between these two colliders. For colliders that are parts
  // of bodies the whole body pair is excluded.
  void ExcludePair(Collider& a, Collider& b, bool ignore = true);
  bool IsPairExcluded(const Collider& a, const Collider& b) const;

  // The closest hit along the ray within maxDistance on the layers of `layerMask`.
  bool RayTest(const Ray& ray, RayHit& hit, float maxDistance = Infinity, std::uint32_t layerMask = Layers::All,
               TriggerFilter triggers = TriggerFilter::Include);
  bool RayTest(const Vec3& origin, const Vec3& direction, RayHit& hit, float maxDistance = Infinity,
               std::uint32_t layerMask = Layers::All, TriggerFilter triggers = TriggerFilter::Include);
  // Every hit, nearest first; one per collider.
  std::vector<RayHit> RayTestAll(const Ray& ray, float maxDistance = Infinity, std::uint32_t layerMask = Layers::All,
                                 TriggerFilter triggers = TriggerFilter::Include);
  // The same into a caller's buffer (cleared first), for hot paths; returns the count.
  std::size_t RayTestAll(const Ray& ray, std::vector<RayHit>& hits, float maxDistance = Infinity,
                         std::uint32_t layerMask = Layers::All, TriggerFilter triggers = TriggerFilter::Include);
  // A sphere swept along the ray; the first collider it touches.
  bool SweepSphere(const Ray& ray, float radius, RayHit& hit, float maxDistance = Infinity,
                   std::uint32_t layerMask = Layers::All, TriggerFilter triggers = TriggerFilter::Include);
  // Colliders touching or inside the sphere, each once.
  std::vector<Collider*> CollidersInSphere(const Vec3& center, float radius, std::uint32_t layerMask = Layers::All,
                                           TriggerFilter triggers = TriggerFilter::Include);

  // One simulation step with its transform mirroring; FixedStep runs it. Events are
  // queued for DeliverEvents (AfterFixedStep).
  void Simulate(float dt);
  void DeliverEvents();

  std::size_t ColliderCount() const { return _colliders.size(); }
  std::size_t BodyCount() const { return _bodies.size(); }
  std::size_t ActivePairCount() const { return _pairs.size(); }

  // System
  void FixedStep(float dt) override;
  void AfterFixedStep() override;
  void ObjectDestroyed(SceneObject& object) override;
  void ObjectActivityChanged(SceneObject& object, bool activeInHierarchy) override;

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class ConfigurableJoint;
  struct Bullet;
  // An object of the simulation whose pose follows a transform, with the transform's
  // version it was last posed at.
  struct Watched {
    const Transform* transform;
    std::uint64_t version;
    Collider* collider;  // a static collider or a trigger, or null
    Rigidbody* body;     // otherwise the body
  };

  struct Pair {
    Collider* a;  // lower id first
    Collider* b;
    bool trigger;
    bool operator<(const Pair& o) const;
  };
  struct Contact {
    Collider* a;
    Collider* b;
    ContactPoint point;  // normal points from b towards a
  };
  enum class EventKind : std::uint8_t { TriggerEnter, TriggerExit, CollisionEnter, CollisionStay, CollisionExit };
  struct Event {
    EventKind kind;
    Collider* a;
    Collider* b;
    std::uint32_t firstContact;
    std::uint32_t contactCount;
  };

  // Registration, driven by the components' enable and disable callbacks.
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c, bool deliverExits = true);
  void AddBody(Rigidbody& b);
  void RemoveBody(Rigidbody& b);
  void AddJoint(ConfigurableJoint& j);
  void RemoveJoint(ConfigurableJoint& j);
  void FlushExits();

  // Mirroring. A query prepares only what changed since the previous preparation; with
  // `syncPoses` false no transform changed, so the pose comparisons are skipped.
  void Prepare(float dt, bool forQuery, bool syncPoses = true);
  void PrepareQuery();
  void ColliderChanged(Collider& c);
  void ApplyColliderChanges();
  void BuildWatch();
  void SyncWatched(Watched& w);
  void SyncMovedPoses(std::uint64_t since, std::uint64_t now);
  void PrepareJoints();
  void ResolveCollider(Collider& c);
  void DetachFromBullet(Collider& c);
  void BuildStandalone(Collider& c);
  void BuildBody(Rigidbody& b);
  void RemoveBodyFromBullet(Rigidbody& b);
  void AddBodyToBullet(Rigidbody& b);
  void ApplyBodySettings(Rigidbody& b, float dt);
  void SyncBodyPose(Rigidbody& b, float dt, bool forQuery);
  void QueryBoundsMoved(Rigidbody& b);
  void SyncStandalonePose(Collider& c);
  void BuildJoint(ConfigurableJoint& j);
  void DestroyJointConstraint(ConfigurableJoint& j);
  void WriteBack();
  void GatherContacts();
  void EndPairsOf(Collider& c, bool deliverExits);
  void RefreshAllPairs();
  void MarkBodyDirty(Rigidbody& b);

  bool PassesFilter(const btCollisionObject& a, const btCollisionObject& b) const;
  Collider* ColliderOf(const btCollisionObject& object, int childIndex) const;
  bool AcceptsQuery(const Collider& c, std::uint32_t mask, TriggerFilter triggers) const;
  void FillHit(RayHit& hit, Collider& c, const Vec3& point, const Vec3& normal, float distance) const;
  bool CheckRay(const Ray& ray, float maxDistance, const char* what) const;

  void DeliverTo(Collider& receiver, Collider& other, EventKind kind, std::uint32_t first, std::uint32_t count,
                 bool receiverIsA);

  Application& _app;
  std::unique_ptr<Bullet> _bullet;
  Vec3 _gravity{0, -9.81f, 0};
  std::array<std::uint32_t, Layers::Count> _layerMasks;
  std::vector<Collider*> _colliders;
  std::vector<Rigidbody*> _bodies;
  std::vector<ConfigurableJoint*> _joints;
  // Colliders whose settings changed since the last preparation, marked by their setters.
  std::vector<Collider*> _changedColliders;
  std::vector<Collider*> _applyingColliders;
  bool _structureDirty = false;
  std::uint32_t _nextId = 1;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> _ignored;

  // Contact bookkeeping; the buffers keep their capacity between steps.
  std::vector<Pair> _pairs;
  std::vector<Pair> _currentPairs;
  std::vector<Contact> _contacts;
  std::vector<Event> _events;
  std::vector<Pair> _nextPairs;
  struct Range {
    std::uint32_t first;
    std::uint32_t count;
  };
  std::vector<Range> _pairRanges;
  std::vector<std::uint32_t> _order;
  std::size_t _eventCursor = 0;  // events before it are delivered or being delivered
  std::vector<Pair> _droppedEnters;
  std::vector<Pair> _pendingExits;
  std::size_t _exitCursor = 0;
  int _exitDepth = 0;
  // One collision record per nesting level of callbacks, reused.
  std::vector<std::unique_ptr<Collision>> _scratch;
  std::size_t _scratchDepth = 0;
  bool _delivering = false;
  float _lastStep = 0.02f;
  // Transform::ChangeCount() when the last query preparation began; a step invalidates it.
  static constexpr std::uint64_t NoChangeCount = ~std::uint64_t{0};
  std::uint64_t _queryChanges = NoChangeCount;
  // A step leaves Bullet's bounds of the bodies it moved behind their poses; the first query
  // after it brings them up to date, later ones update only what they move.
  bool _aabbsStale = true;
  // What follows a transform, for the queries' search for moved objects; rebuilt after
  // anything joins, leaves or changes how it is simulated.
  std::vector<Watched> _watch;
  bool _watchValid = false;
  // Indices into _watch of the last objects a query found moved, one per transform.
  static constexpr std::size_t RecentlyMovedCount = 4;
  std::vector<std::uint32_t> _recentlyMoved;
};

}  // namespace Vorn::Engine
