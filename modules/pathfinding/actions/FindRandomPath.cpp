/*
 * Draws a direction and a distance, samples both ends onto the mesh and searches a path between
 * them. There is one attempt per run; any failure goes through Fail, which fires Incorrect and
 * makes Action return false.
 */
#include "modules/pathfinding/actions/FindRandomPath.h"

#include "engine/navigation/NavigationWorld.h"
#include "engine/runtime/Application.h"

namespace Vorn::Pathfinding::Actions {

bool FindRandomPath::Action() {
  Components::PathComponent& paths = *_pathComponent;
  Engine::Transform& transform = _transformComponent->GetTransform();
  Engine::Random& random = _transformComponent->App()->GetRandom();

  // A point of the sphere seen from above: a direction on the ground. A pole has none.
  Engine::Vec3 direction = random.OnUnitSphere();
  direction.y = 0.0f;
  const float length = glm::length(direction);
  // After flattening, the vector is shorter than 1, so it is scaled back to unit length to keep
  // the drawn distance true.
  direction = length > Engine::Math::Epsilon ? direction / length : Engine::Math::Forward;
  const float distance = random.Range(_randomPathFinding->minDistance, _randomPathFinding->maxDistance);

  const Engine::Vec3 position = transform.Position();
  Engine::Vec3 from, to;
  if (!paths.Sample(position, from)) return Fail();
  if (!paths.Sample(position + direction * distance, to)) return Fail();
  // The service is not null here, since Sample succeeds only when Navigation returned one.
  Engine::NavigationWorld* nav = paths.Navigation();
  // The search writes straight into the component's path, without the spare path FindFleePath
  // uses.
  if (!nav->FindPath(from, to, Engine::NavAreas::All, paths.path, &paths) || paths.path.CornerCount() < 2)
    return Fail();
  // The corner index and the forward mode belonged to the previous route.
  paths.currentCorner = 0;
  paths.forwardPath = false;
  return true;
}

void FindRandomPath::Reflect(Core::Base::NodeBuilder<FindRandomPath>& t) {
  t.Base<Core::Base::CoreAction>().Group("Pathfinding");
  t.Output<&FindRandomPath::Incorrect>("Incorrect");
  t.Field("_pathComponent", &FindRandomPath::_pathComponent).Private();
  t.Field("_randomPathFinding", &FindRandomPath::_randomPathFinding).Private();
  t.Field("_transformComponent", &FindRandomPath::_transformComponent).Private();
}

}  // namespace Vorn::Pathfinding::Actions
