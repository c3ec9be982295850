/*
 * Counts the state of a pool's victims in one pass and logs the result at intervals of game time.
 * Update decides when a line is due and Line builds it from the live objects, changing nothing in
 * the pool, so Line can also be called at other times.
 */
#include "game/brumo/components/VictimPoolReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/navigation/NavigationWorld.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/SceneObject.h"
#include "modules/pathfinding/components/PathComponent.h"

namespace Game::Brumo::Components {

void VictimPoolReport::Configure() {
  if (!victimPool) throw Vorn::Engine::ConfigurationError("victimPool is not set");
  if (!player) throw Vorn::Engine::ConfigurationError("player is not set");
  // The first report comes one interval after configuration, not at once.
  _next = App()->GetTime().GameTime() + interval;
}

std::string VictimPoolReport::Line() const {
  const VictimPool* pool = victimPool.Get();
  const Vorn::Engine::Transform* creature = player.Get();
  if (pool == nullptr || creature == nullptr) return "Victims: the pool or the player is gone";
  // Without a navigation system the report still works; the on-mesh count just stays 0.
  auto* nav = App() != nullptr ? App()->GetSystem<Vorn::Engine::NavigationWorld>() : nullptr;
  int total = 0, active = 0, onMesh = 0, near = 0, approaching = 0;
  // Both minima start at infinity so the first active victim replaces them; with no active victim
  // they stay infinite, which is why the short line below leaves them out.
  float nearest = std::numeric_limits<float>::infinity();
  float lowest = std::numeric_limits<float>::infinity();
  for (const VictimPoolSpawnedElement& spawned : pool->Spawned()) {
    const Vorn::Engine::Transform* victim = spawned.transform.Get();
    // Destroyed victims drop out of the total as well; inactive ones count in the total only.
    if (victim == nullptr) continue;
    ++total;
    if (!victim->Owner().ActiveInHierarchy()) continue;
    ++active;
    if (const auto* path = victim->Owner().GetComponent<Vorn::Pathfinding::Components::PathComponent>()) {
      approaching += path->forwardPath ? 1 : 0;
    }
    const Vorn::Engine::Vec3 p = victim->Position();
    const float distance = glm::distance(p, creature->Position());
    nearest = std::min(nearest, distance);
    // Strictly less: with nearDistance 5, a victim at exactly 5.0 is not counted as near.
    near += distance < nearDistance ? 1 : 0;
    lowest = std::min(lowest, p.y);
    Vorn::Engine::NavPoint hit;
    // On the mesh means that a mesh point is found for a search distance of 1 from the victim's
    // position, over all area kinds.
    if (nav != nullptr && nav->HasMesh() && nav->NearestPoint(p, 1.0f, Vorn::Engine::NavAreas::All, hit)) ++onMesh;
  }
  char line[256];
  if (active == 0) {
    std::snprintf(line, sizeof line, "Victims: 0 of %d active, %d recycled", total, pool->RecycledCount());
  } else {
    // Resting on the ground a body sinks a hair into it; that is no height to show.
    if (std::abs(lowest) < 0.005f) lowest = 0.0f;
    std::snprintf(line, sizeof line,
                  "Victims: %d of %d active (%d heading for the player), %d on the navigation mesh, nearest %.1f from "
                  "the player at (%.1f, %.1f), %d within %.1f, %d recycled, lowest at y %.2f",
                  active, total, approaching, onMesh, nearest, creature->Position().x, creature->Position().z, near,
                  nearDistance, pool->RecycledCount(), lowest);
  }
  return line;
}

void VictimPoolReport::Update() {
  const double now = App()->GetTime().GameTime();
  // The small tolerance keeps rounding in the clock from delaying a due report by a frame.
  if (now + 1e-9 < _next) return;
  // Counted from now, not from the missed due time: with interval 2, a report due at 4.0 but made
  // at 4.3 is followed by one at 6.3, so a long frame causes no burst of lines. The floor of 0.01
  // keeps a zero or negative interval from moving the due time backwards.
  _next = now + std::max(interval, 0.01f);
  Vorn::Engine::Log::Info(Line());
}

void VictimPoolReport::Reflect(Vorn::Core::Base::NodeBuilder<VictimPoolReport>& t) {
  t.Base<Vorn::Core::Base::CoreComponent>().Group("Brumo");
  t.Field("victimPool", &VictimPoolReport::victimPool);
  t.Field("player", &VictimPoolReport::player);
  t.Field("interval", &VictimPoolReport::interval).Above(0);
  t.Field("nearDistance", &VictimPoolReport::nearDistance).AtLeast(0);
  t.Internal(&VictimPoolReport::_next);
}

}  // namespace Game::Brumo::Components
