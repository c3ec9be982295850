/*
 * Updates the current route without choosing a new destination of its own. Action picks the branch
 * by the component's forwardPath: a mesh path is searched again to its old end, while a forward
 * point is moved to the player's known position. Both branches keep the mode as it is.
 */
#include "modules/pathfinding/actions/ForceUpdatePath.h"

#include "engine/navigation/NavigationWorld.h"
#include "modules/pathfinding/Player.h"

namespace Vorn::Pathfinding::Actions {

bool ForceUpdatePath::Action() {
  return _pathComponent->forwardPath ? RefreshForwardPoint() : RefreshMeshPath();
}

bool ForceUpdatePath::RefreshMeshPath() {
  Components::PathComponent& paths = *_pathComponent;
  // A path already walked to its end, or an empty one, has no corner to refresh towards.
  if (!paths.HasCurrentCorner()) return Fail();
  const Engine::Vec3 position = _transformComponent->GetTransform().Position();
  // With the corner 4 units away, the new path starts 1 unit along that line.
  const Engine::Vec3 toCorner = paths.CurrentCornerPoint() - position;
  const float length = glm::length(toCorner);
  // Standing on the corner there is no way ahead: start where the character is.
  const Engine::Vec3 ahead = length > Engine::Math::Epsilon ? position + toCorner / length : position;
  // Held by value, because the search below writes into the path this corner comes from.
  const Engine::Vec3 end = paths.path.Corners().back();
  Engine::Vec3 from, to;
  if (!paths.Sample(ahead, from) || !paths.Sample(end, to)) return Fail();
  Engine::NavigationWorld* nav = paths.Navigation();
  // A partial result is refused here, whereas RenewPath in PathComponent accepts one.
  if (!nav->FindPath(from, to, Engine::NavAreas::All, paths.path, &paths) || paths.path.CornerCount() < 2 ||
      paths.path.Status() != Engine::NavPathStatus::Complete)
    return Fail();
  paths.currentCorner = 0;
  return true;
}

bool ForceUpdatePath::RefreshForwardPoint() {
  const std::optional<Engine::Vec3> player = KnownPlayerPosition(*_playerTagDetector);
  if (!player) return Fail();
  // The height is set to 0 whatever the player's own height is.
  _pathComponent->forwardPoint = Engine::Vec3(player->x, 0.0f, player->z);
  return true;
}

void ForceUpdatePath::Reflect(Core::Base::NodeBuilder<ForceUpdatePath>& t) {
  t.Base<Core::Base::CoreAction>().Group("Pathfinding");
  t.Output<&ForceUpdatePath::Incorrect>("Incorrect");
  t.Field("_pathComponent", &ForceUpdatePath::_pathComponent).Private();
  t.Field("_playerTagDetector", &ForceUpdatePath::_playerTagDetector).Private();
  t.Field("_transformComponent", &ForceUpdatePath::_transformComponent).Private();
}

}  // namespace Vorn::Pathfinding::Actions
