/*
 * Asks for the last known player position and compares its straight-line distance from the
 * victim's transform with the detector's detectDistance, then fires one of two ports.
 */
#include "modules/victims/CheckPlayerDistance.h"

#include "modules/pathfinding/Player.h"

namespace Vorn::VictimAI::Components {

bool CheckPlayerDistance::Action() {
  const BaseTags::Components::PlayerTagTriggerDetector& detector = *playerTagDetector;
  const std::optional<Engine::Vec3> player = Pathfinding::KnownPlayerPosition(detector);
  // The optional is tested before it is dereferenced. The comparison is strict: with
  // detectDistance 5, a player at 4.9 is detected and one at exactly 5 is not, and 0 detects
  // nobody.
  if (player && glm::distance(*player, transformComponent->GetTransform().Position()) < detector.detectDistance) {
    Detected.Invoke();
  } else {
    Passed.Invoke();
  }
  return true;
}

void CheckPlayerDistance::Reflect(Core::Base::NodeBuilder<CheckPlayerDistance>& t) {
  t.Base<Core::Base::CoreAction>().Group("VictimAI");
  t.Output<&CheckPlayerDistance::Detected>("Detected");
  t.Output<&CheckPlayerDistance::Passed>("Passed");
  t.Field("playerTagDetector", &CheckPlayerDistance::playerTagDetector).Private();
  t.Field("transformComponent", &CheckPlayerDistance::transformComponent).Private();
}

}  // namespace Vorn::VictimAI::Components
