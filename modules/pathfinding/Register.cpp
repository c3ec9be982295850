/*
 * Adds the module's node types to the registry in one flat list: two components, then five
 * actions. All of the actions except BuildNavMesh work on a PathComponent, which carries the route
 * from one action to the next.
 */
#include "modules/pathfinding/Register.h"

#include "modules/pathfinding/actions/BuildNavMesh.h"
#include "modules/pathfinding/actions/FindFleePath.h"
#include "modules/pathfinding/actions/FindRandomPath.h"
#include "modules/pathfinding/actions/ForceUpdatePath.h"
#include "modules/pathfinding/actions/NextCorner.h"
#include "modules/pathfinding/components/PathComponent.h"
#include "modules/pathfinding/components/RandomPathFinding.h"

namespace Vorn::Pathfinding {

void RegisterAll(Engine::Reflection::Registry& registry) {
  registry.Add<Components::PathComponent>();
  registry.Add<Components::RandomPathFinding>();
  registry.Add<Actions::FindRandomPath>();
  registry.Add<Actions::ForceUpdatePath>();
  registry.Add<Actions::NextCorner>();
  registry.Add<Actions::FindFleePath>();
  registry.Add<Actions::BuildNavMesh>();
}

}  // namespace Vorn::Pathfinding
