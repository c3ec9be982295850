#pragma once
// Builds the application's navigation mesh from the navigation sources of the loaded
// scenes, for the agent its parameters describe. A scene runs it once its geometry is in
// place (its start handler, placed before the characters that walk on the mesh). A
// refused setting or a build that leaves no mesh fires Failed.

#include "core/base/CoreAction.h"
#include "core/base/CoreEntity.h"

namespace Vorn::Pathfinding::Actions {

class BuildNavMesh final : public Core::Base::CoreAction {
 public:
  Core::Base::OutputCorePort Failed;
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float maxClimb = 0.4f;
  float maxSlope = 45.0f;
  // Finer cells follow obstacles more closely and cost build time.
  float cellSize = 0.2f;

  static void Reflect(Core::Base::NodeBuilder<BuildNavMesh>& t);

 protected:
  bool Action() override;

 private:
  Core::Base::Injected<Core::Base::CoreEntity> _core;
};

}  // namespace Vorn::Pathfinding::Actions
