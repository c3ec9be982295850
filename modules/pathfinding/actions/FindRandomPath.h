#pragma once
// Picks a random walk target around the character (a random direction on the ground, a
// distance between RandomPathFinding's bounds) and fills the path component with a mesh
// path to it. A partial path, ending where the mesh comes closest to the target, counts.
// No mesh near the character or the target, no path, or a path of one corner: Incorrect.

#include "core/base/CoreAction.h"
#include "core/components/TransformComponent.h"
#include "modules/pathfinding/components/PathComponent.h"
#include "modules/pathfinding/components/RandomPathFinding.h"

namespace Vorn::Pathfinding::Actions {

class FindRandomPath final : public Core::Base::CoreAction {
 public:
  Core::Base::OutputCorePort Incorrect;

  static void Reflect(Core::Base::NodeBuilder<FindRandomPath>& t);

 protected:
  bool Action() override;

 private:
  bool Fail() {
    Incorrect.Invoke();
    return false;
  }

  Core::Base::Injected<Components::PathComponent> _pathComponent;
  Core::Base::Injected<Components::RandomPathFinding> _randomPathFinding;
  Core::Base::Injected<Core::Components::TransformComponent> _transformComponent;
};

}  // namespace Vorn::Pathfinding::Actions
