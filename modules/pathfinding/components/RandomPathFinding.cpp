/*
 * Publishes the two distance bounds as fields of a Pathfinding node, each declared with a minimum
 * of zero.
 */
#include "modules/pathfinding/components/RandomPathFinding.h"

namespace Vorn::Pathfinding::Components {

void RandomPathFinding::Reflect(Core::Base::NodeBuilder<RandomPathFinding>& t) {
  t.Base<Core::Base::CoreComponent>().Group("Pathfinding");
  t.Field("minDistance", &RandomPathFinding::minDistance).AtLeast(0);
  t.Field("maxDistance", &RandomPathFinding::maxDistance).AtLeast(0);
}

}  // namespace Vorn::Pathfinding::Components
