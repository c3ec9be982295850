#include "modules/pathfinding/actions/NextCorner.h"

#include <limits>

namespace Vorn::Pathfinding::Actions {

bool NextCorner::Action() {
  Components::PathComponent& paths = *_pathComponent;
  // Stepping has no bound of its own; it stops short of overflowing.
  if (paths.currentCorner < std::numeric_limits<std::int32_t>::max()) ++paths.currentCorner;
  if (paths.currentCorner >= paths.CornerCount()) PathEnded.Invoke();
  return true;
}

void NextCorner::Reflect(Core::Base::NodeBuilder<NextCorner>& t) {
  t.Base<Core::Base::CoreAction>().Group("Pathfinding");
  t.Output<&NextCorner::PathEnded>("PathEnded");
  t.Field("_pathComponent", &NextCorner::_pathComponent).Private();
}

}  // namespace Vorn::Pathfinding::Actions
