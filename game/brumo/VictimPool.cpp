/*
 * Fills a level with victims and keeps them near a moving centre, the player's position plus
 * offset. InitPool makes the instances and records each with the index of its kind; UpdatePool
 * walks that record, measures distances and hands far victims to Recycle. Both placements draw
 * random points and let OnMesh accept or shift them. The stored indices point into victims, so
 * that list must keep its order once the pool is made.
 */
#include "game/brumo/VictimPool.h"

#include <string>

#include "engine/json/Json.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Instantiate.h"
#include "game/brumo/components/RegenerateComponent.h"
#include "modules/pathfinding/components/PathComponent.h"

namespace Game::Brumo {

using Vorn::Engine::Log;
using Vorn::Engine::Vec2;
using Vorn::Engine::Vec3;

namespace {

// Random points are drawn again this often before a point off the mesh is kept.
constexpr int PlacementAttempts = 8;

}  // namespace

void VictimPoolElement::Reflect(Vorn::Engine::Reflection::TypeBuilder<VictimPoolElement>& t) {
  t.Field("prefab", &VictimPoolElement::prefab);
  t.Field("count", &VictimPoolElement::count);
  t.Field("spawnDistance", &VictimPoolElement::spawnDistance).AtLeast(0);
  t.Field("despawnDistance", &VictimPoolElement::despawnDistance).AtLeast(0);
}

void VictimPoolSpawnedElement::Reflect(Vorn::Engine::Reflection::TypeBuilder<VictimPoolSpawnedElement>& t) {
  t.Field("idx", &VictimPoolSpawnedElement::idx);
  t.Field("transform", &VictimPoolSpawnedElement::transform);
}

// Without a navigation mesh the point is accepted unchanged. When no mesh is near, the point is
// left as drawn, so a caller that runs out of attempts still has a usable place.
bool VictimPool::OnMesh(Vec3& point) {
  Vorn::Engine::Application* app = App();
  auto* nav = app != nullptr ? app->GetSystem<Vorn::Engine::NavigationWorld>() : nullptr;
  if (nav == nullptr || !nav->HasMesh()) return true;
  Vorn::Engine::NavPoint hit;
  if (!nav->NearestPoint(point, Vorn::Pathfinding::Components::SampleDistance, Vorn::Engine::NavAreas::All, hit, this))
    return false;
  point = hit.position;
  return true;
}

void VictimPool::InitPool(const Vec3& playerPos) {
  if (_initialized) {
    Log::Warning(Describe() + ": the pool was made already; InitPool is ignored");
    return;
  }
  // Set before the scene check, so a call that fails there also counts as the pool's one
  // initialisation.
  _initialized = true;
  Vorn::Engine::Scene* scene = Owner().GetScene();
  if (scene == nullptr) {
    Log::Error(Describe() + ": its scene object is in no scene, so no victim is made");
    return;
  }
  // One flag per kind, indexed by idx in Recycle, so it has to match victims in length before a
  // victim is recycled.
  _warnedNoRegenerate.assign(victims.size(), false);
  Vorn::Engine::Random& random = App()->GetRandom();
  const Vec3 c = playerPos + offset;
  // The scatter's half-axes: normalise(0.6, 1).
  const Vec2 n = glm::normalize(Vec2(0.6f, 1.0f));
  for (std::size_t i = 0; i < victims.size(); ++i) {
    const VictimPoolElement& kind = victims[i];
    if (kind.count <= 0) continue;
    const Vorn::Engine::SceneObject* prefab = kind.prefab.Get();
    if (prefab == nullptr) {
      Log::Error(Describe() + ": victims[" + std::to_string(i) +
                 "].prefab is not set, so no victim of that kind is made");
      // Skips this kind and carries on with the rest; i still advances, so later victims keep the
      // right index.
      continue;
    }
    if (prefab->GetComponent<Vorn::Pathfinding::Components::PathComponent>() == nullptr) {
      Log::Warning(Describe() + ": victims[" + std::to_string(i) + "] ('" + prefab->Name() +
                   "') has no PathComponent, so its victims cannot walk the navigation mesh");
    }
    if (kind.despawnDistance < kind.spawnDistance) {
      Log::Warning(Describe() + ": victims[" + std::to_string(i) + "] ('" + prefab->Name() + "') has despawnDistance " +
                   std::to_string(kind.despawnDistance) + " below its spawnDistance " +
                   std::to_string(kind.spawnDistance) + ", so its victims are recycled on every update");
    }
    for (std::int32_t k = 0; k < kind.count; ++k) {
      Vorn::Engine::SceneObject& victim = Vorn::Engine::Instantiate(*prefab, *scene);
      victimSpawned.push_back(
          {static_cast<std::int32_t>(i), Vorn::Engine::Ref<Vorn::Engine::Transform>(&victim.GetTransform())});
      Vec3 place{0.0f};
      bool onMesh = false;
      // Stops at the first accepted draw; after eight misses the last point stands.
      for (int attempt = 0; attempt < PlacementAttempts && !onMesh; ++attempt) {
        const Vec2 u = random.InsideUnitCircle();
        place = Vec3(c.x + u.x * n.x * kind.spawnDistance, 0.0f, c.z + u.y * n.y * kind.spawnDistance);
        onMesh = OnMesh(place);
      }
      if (!onMesh && !_warnedOffMesh) {
        _warnedOffMesh = true;
        Log::Warning(Describe() + ": no navigation mesh lies near the places drawn for '" + victim.Name() +
                     "', so it stands off the mesh");
      }
      victim.GetTransform().SetPosition(place);
    }
  }
}

// Relies on UpdatePool having checked that the transform exists and idx is in range, since both
// are used here unchecked.
void VictimPool::Recycle(const VictimPoolSpawnedElement& spawned, const VictimPoolElement& kind, const Vec3& center) {
  Vorn::Engine::Transform& transform = *spawned.transform.Get();
  Vorn::Engine::SceneObject& victim = transform.Owner();
  // An inactive victim is restored before it is moved. Without a RegenerateComponent it is still
  // moved but stays inactive, and the warning comes once per kind.
  if (!victim.ActiveSelf()) {
    auto* regenerate = victim.GetComponentInChildren<Components::RegenerateComponent>(true);
    if (regenerate != nullptr) {
      regenerate->OnRegenerate();
    } else if (!_warnedNoRegenerate[static_cast<std::size_t>(spawned.idx)]) {
      _warnedNoRegenerate[static_cast<std::size_t>(spawned.idx)] = true;
      Log::Warning(Describe() + ": the eaten victim '" + victim.Name() +
                   "' has no RegenerateComponent to restore it, so it stays inactive");
    }
  }
  Vorn::Engine::Random& random = App()->GetRandom();
  Vec3 place{0.0f};
  bool onMesh = false;
  for (int attempt = 0; attempt < PlacementAttempts && !onMesh; ++attempt) {
    Vec2 v = random.InsideUnitCircle();
    // Narrowing x before normalising turns directions towards z: (0.5, 0.5) becomes (0.3, 0.5) and
    // then about (0.51, 0.86), where an even draw would give 0.71 for both. The result has length
    // 1, so the point lies on the ring, not inside it.
    v.x *= 0.6f;
    const float length = glm::length(v);
    // The disc's centre has no direction; straight ahead along z stands in.
    const Vec2 w = length > Vorn::Engine::Math::Epsilon ? v / length : Vec2(0.0f, 1.0f);
    place = Vec3(center.x + w.x * kind.spawnDistance, 0.0f, center.z + w.y * kind.spawnDistance);
    onMesh = OnMesh(place);
  }
  transform.SetPosition(place);
  if (auto* path = victim.GetComponent<Vorn::Pathfinding::Components::PathComponent>()) path->ResetPath();
  ++_recycled;
}

void VictimPool::UpdatePool(const Vec3& playerPos) {
  const Vec3 c = playerPos + offset;
  for (std::size_t i = 0; i < victimSpawned.size(); ++i) {
    const VictimPoolSpawnedElement& spawned = victimSpawned[i];
    const Vorn::Engine::Transform* transform = spawned.transform.Get();
    // Passes over victims whose transform is gone or whose index no longer fits victims.
    if (transform == nullptr || spawned.idx < 0 || static_cast<std::size_t>(spawned.idx) >= victims.size()) continue;
    const VictimPoolElement& kind = victims[static_cast<std::size_t>(spawned.idx)];
    // With spawnDistance 20 and despawnDistance 30, a victim 31 away returns to 20, while one at
    // exactly 30 stays. The distance includes height.
    if (glm::distance(c, transform->Position()) > kind.despawnDistance) Recycle(spawned, kind, c);
  }
}

void VictimPool::Reflect(Vorn::Engine::Reflection::TypeBuilder<VictimPool>& t) {
  t.Base<Vorn::Engine::Component>();
  t.Field("victims", &VictimPool::victims);
  t.Field("offset", &VictimPool::offset).With(Vorn::Engine::Json::Finite());
  t.Field("victimSpawned", &VictimPool::victimSpawned).Private();
  t.InternalFrom(&VictimPool::_initialized);
}

}  // namespace Game::Brumo
