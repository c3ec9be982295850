/*
 * Describes the marker under SimpleAI; it carries no fields or ports.
 */
#include "modules/ai/components/Obstacle.h"

namespace Vorn::SimpleAI::Components {

void Obstacle::Reflect(Core::Base::NodeBuilder<Obstacle>& t) {
  t.Base<Core::Base::CoreComponent>().Group("SimpleAI");
}

}  // namespace Vorn::SimpleAI::Components
