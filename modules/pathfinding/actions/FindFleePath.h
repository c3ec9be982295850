#pragma once
// Sends the character away from the player its detector last saw: a mesh path to a point
// between RandomPathFinding's distances, in a direction turned at most spreadAngle from
// straight away. Where that way is blocked (a wall, the mesh's edge), wider turns are tried
// before giving up; a target no farther from the player than the character is refused.
// No known player, or no way away: Incorrect, and the old path stays.

#include "core/base/CoreAction.h"
#include "core/components/TransformComponent.h"
#include "engine/navigation/NavPath.h"
#include "modules/pathfinding/components/PathComponent.h"
#include "modules/pathfinding/components/RandomPathFinding.h"
#include "modules/tags/PlayerTagTriggerDetector.h"

namespace Vorn::Pathfinding::Actions {

class FindFleePath final : public Core::Base::CoreAction {
 public:
  Core::Base::OutputCorePort Incorrect;
  // Degrees either side of straight away from the player.
  float spreadAngle = 45;

  static void Reflect(Core::Base::NodeBuilder<FindFleePath>& t);

 protected:
  bool Action() override;

 private:
  bool Fail() {
    Incorrect.Invoke();
    return false;
  }

  Core::Base::Injected<Components::PathComponent> _pathComponent;
  Core::Base::Injected<Components::RandomPathFinding> _randomPathFinding;
  Core::Base::Injected<BaseTags::Components::PlayerTagTriggerDetector> _playerTagDetector;
  Core::Base::Injected<Core::Components::TransformComponent> _transformComponent;
  // The path tried, swapped into the component only when it leads away.
  Engine::NavPath _candidate;
};

}  // namespace Vorn::Pathfinding::Actions
