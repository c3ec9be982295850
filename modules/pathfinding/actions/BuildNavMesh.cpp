/*
 * Copies the agent parameters into the navigation service's settings and then builds the mesh with
 * them. The service belongs to the application, so the settings written here apply to later users
 * of the same service too.
 */
#include "modules/pathfinding/actions/BuildNavMesh.h"

#include "engine/navigation/NavigationWorld.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Errors.h"

namespace Vorn::Pathfinding::Actions {

bool BuildNavMesh::Action() {
  Engine::Application* app = _core->App();
  if (app == nullptr) throw Engine::ConfigurationError("BuildNavMesh: its scene object is not in a scene");
  Engine::NavigationWorld& nav = Engine::NavigationWorld::Of(*app);
  // Starting from the current settings keeps the values that this action has no parameter for.
  Engine::NavBuildSettings settings = nav.Settings();
  settings.agentRadius = agentRadius;
  settings.agentHeight = agentHeight;
  settings.maxClimb = maxClimb;
  settings.maxSlope = maxSlope;
  settings.cellSize = cellSize;
  // Both refusals are logged by the service with their reason.
  if (!nav.SetSettings(settings) || !nav.Build()) {
    Failed.Invoke();
    return false;
  }
  return true;
}

void BuildNavMesh::Reflect(Core::Base::NodeBuilder<BuildNavMesh>& t) {
  t.Base<Core::Base::CoreAction>().Group("Pathfinding");
  t.Output<&BuildNavMesh::Failed>("Failed");
  t.Parameter("agentRadius", &BuildNavMesh::agentRadius).AtLeast(0);
  t.Parameter("agentHeight", &BuildNavMesh::agentHeight).Above(0);
  t.Parameter("maxClimb", &BuildNavMesh::maxClimb).AtLeast(0);
  // A slope of 90 degrees would be a vertical wall, so the limit stays below it.
  t.Parameter("maxSlope", &BuildNavMesh::maxSlope).AtLeast(0).Below(90);
  t.Parameter("cellSize", &BuildNavMesh::cellSize).Above(0);
  t.Field("_core", &BuildNavMesh::_core).Private();
}

}  // namespace Vorn::Pathfinding::Actions
