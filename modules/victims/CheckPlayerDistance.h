#pragma once
// Tells the victim's graph whether the player is near: Detected when the player the
// detector last saw is closer than its detectDistance, Passed otherwise (also with no
// player seen yet). The detector remembers the player after it left the trigger, so the
// distance is measured to it all the same.

#include "core/base/CoreAction.h"
#include "core/components/TransformComponent.h"
#include "modules/tags/PlayerTagTriggerDetector.h"

namespace Vorn::VictimAI::Components {

class CheckPlayerDistance final : public Core::Base::CoreAction {
 public:
  Core::Base::OutputCorePort Detected;
  Core::Base::OutputCorePort Passed;

  static void Reflect(Core::Base::NodeBuilder<CheckPlayerDistance>& t);

 protected:
  bool Action() override;

 private:
  Core::Base::Injected<BaseTags::Components::PlayerTagTriggerDetector> playerTagDetector;
  Core::Base::Injected<Core::Components::TransformComponent> transformComponent;
};

}  // namespace Vorn::VictimAI::Components
