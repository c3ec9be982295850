/*
 * Looks for a route that ends farther from the player than the character stands now. Action works
 * out the direction away from the player, then tries up to five turned targets, each sampled onto
 * the mesh, searched and checked. The search fills _candidate, and the component's path, corner
 * and mode change together only once a candidate passes.
 */
#include "modules/pathfinding/actions/FindFleePath.h"

#include <utility>

#include "engine/navigation/NavigationWorld.h"
#include "engine/runtime/Application.h"
#include "modules/pathfinding/Player.h"

namespace Vorn::Pathfinding::Actions {

namespace {

// Turns on the ground by `degrees`, counter-clockwise seen from above.
Engine::Vec3 Turned(const Engine::Vec3& direction, float degrees) {
  return Engine::Math::AngleAxis(degrees, Engine::Math::Up) * direction;
}

// Height is left out, so a target on a higher floor does not count as farther away.
float GroundDistance(const Engine::Vec3& a, const Engine::Vec3& b) {
  return glm::length(Engine::Vec2(a.x - b.x, a.z - b.z));
}

}  // namespace

bool FindFleePath::Action() {
  const std::optional<Engine::Vec3> player = KnownPlayerPosition(*_playerTagDetector);
  if (!player) return Fail();
  Components::PathComponent& paths = *_pathComponent;
  Engine::Random& random = _transformComponent->App()->GetRandom();
  const Engine::Vec3 position = _transformComponent->GetTransform().Position();

  Engine::Vec3 away(position.x - player->x, 0.0f, position.z - player->z);
  const float length = glm::length(away);
  // Dividing by a length near zero would give a useless direction.
  if (length > Engine::Math::Epsilon) {
    away /= length;
  } else {
    // Standing on the player: any way is away.
    const Engine::Vec2 any = random.InsideUnitCircle();
    // The random point can itself fall on the centre of the circle, which has no direction either,
    // hence the fixed fallback.
    away = glm::length(any) > Engine::Math::Epsilon ? glm::normalize(Engine::Vec3(any.x, 0.0f, any.y))
                                                    : Engine::Math::Forward;
  }

  Engine::Vec3 from;
  if (!paths.Sample(position, from)) return Fail();
  Engine::NavigationWorld* nav = paths.Navigation();
  const float startDistance = GroundDistance(position, *player);
  // Straight away within the spread first, then ever wider to either side.
  constexpr float detours[] = {0.0f, 60.0f, -60.0f, 110.0f, -110.0f};
  for (const float detour : detours) {
    // With spreadAngle 45 the first try lies between -45 and 45 degrees, the second between 15 and
    // 105.
    const float angle = random.Range(-spreadAngle, spreadAngle) + detour;
    const float distance = random.Range(_randomPathFinding->minDistance, _randomPathFinding->maxDistance);
    Engine::Vec3 to;
    if (!paths.Sample(position + Turned(away, angle) * distance, to)) continue;
    // This refuses a poor target before the cost of a path search.
    if (GroundDistance(to, *player) <= startDistance) continue;
    if (!nav->FindPath(from, to, Engine::NavAreas::All, _candidate, &paths) || _candidate.CornerCount() < 2) continue;
    // A partial path can stop short of the target, so its real last corner is measured as well.
    if (GroundDistance(_candidate.Corners().back(), *player) <= startDistance) continue;
    // The old route lands in _candidate, where the next search writes over it.
    std::swap(paths.path, _candidate);
    paths.currentCorner = 0;
    paths.forwardPath = false;
    return true;
  }
  return Fail();
}

void FindFleePath::Reflect(Core::Base::NodeBuilder<FindFleePath>& t) {
  t.Base<Core::Base::CoreAction>().Group("Pathfinding");
  t.Output<&FindFleePath::Incorrect>("Incorrect");
  t.Parameter("spreadAngle", &FindFleePath::spreadAngle).Range(0, 180);
  t.Field("_pathComponent", &FindFleePath::_pathComponent).Private();
  t.Field("_randomPathFinding", &FindFleePath::_randomPathFinding).Private();
  t.Field("_playerTagDetector", &FindFleePath::_playerTagDetector).Private();
  t.Field("_transformComponent", &FindFleePath::_transformComponent).Private();
  t.Internal(&FindFleePath::_candidate);
}

}  // namespace Vorn::Pathfinding::Actions
