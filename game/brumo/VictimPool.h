#pragma once
// The victims of a level: a fixed number of each kind, made once around the creature
// (InitPool) and afterwards recycled (UpdatePool): a victim that fell farther behind than
// its kind's despawnDistance, or was eaten and left inactive that far away, is put back on
// the ring of spawnDistance around the creature. No victim is made or destroyed during play.
//
// Placements keep to the navigation mesh when one is built: a point that is off the mesh
// moves to the nearest mesh point (another random point is drawn when none is near), so
// no victim starts inside an obstacle or beyond the ground. A recycled victim's path is
// reset, so it picks a target around its new place instead of walking back.
// The level world authors the pool on the chunk template and moves a copy onto its own
// object (Game.Brumo.Components.ChunkOptimizer); a fixed arena drives it with a
// VictimPoolHandler.

#include <cstdint>
#include <vector>

#include "engine/reflection/Registry.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Transform.h"

namespace Game::Brumo {

// One kind of victim, filled at design time.
struct VictimPoolElement {
  Vorn::Engine::Ref<Vorn::Engine::SceneObject> prefab;
  // Victims of this kind; 0 or less makes none.
  std::int32_t count = 0;
  // Radius around the creature where victims of this kind are placed.
  float spawnDistance = 0;
  // Beyond this distance from the creature a victim of this kind is recycled; keep it
  // above spawnDistance, or the kind recycles on every update.
  float despawnDistance = 0;

  static void Reflect(Vorn::Engine::Reflection::TypeBuilder<VictimPoolElement>& t);
};

// One victim the pool made.
struct VictimPoolSpawnedElement {
  // Its kind: the index in VictimPool::victims.
  std::int32_t idx = 0;
  Vorn::Engine::Ref<Vorn::Engine::Transform> transform;

  static void Reflect(Vorn::Engine::Reflection::TypeBuilder<VictimPoolSpawnedElement>& t);
};

class VictimPool final : public Vorn::Engine::Component {
 public:
  std::vector<VictimPoolElement> victims;
  // Added to the creature's position to give the pool's centre.
  Vorn::Engine::Vec3 offset{0.0f};

  // Makes every victim of every kind and scatters them around the creature, inside an
  // ellipse of about 0.51 x 0.86 spawnDistance (half-axes along x and z). Once per pool: a
  // second call is refused with a warning.
  void InitPool(const Vorn::Engine::Vec3& playerPos);
  // Puts every victim farther than its kind's despawnDistance from the centre back on the
  // ring of spawnDistance, biased towards the z axis; an eaten (inactive) one is restored
  // first through its RegenerateComponent.
  void UpdatePool(const Vorn::Engine::Vec3& playerPos);

  // The victims made, in making order.
  const std::vector<VictimPoolSpawnedElement>& Spawned() const { return victimSpawned; }
  bool Initialized() const { return _initialized; }
  // How many times a victim was recycled.
  int RecycledCount() const { return _recycled; }

  static void Reflect(Vorn::Engine::Reflection::TypeBuilder<VictimPool>& t);

 private:
  // On the mesh near `point` (kept when there is no mesh), or false when no mesh is near.
  bool OnMesh(Vorn::Engine::Vec3& point);
  void Recycle(const VictimPoolSpawnedElement& spawned, const VictimPoolElement& kind,
               const Vorn::Engine::Vec3& center);

  std::vector<VictimPoolSpawnedElement> victimSpawned;
  bool _initialized = false;
  int _recycled = 0;
  bool _warnedOffMesh = false;
  std::vector<bool> _warnedNoRegenerate;
};

}  // namespace Game::Brumo
