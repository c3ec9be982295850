#pragma once
// Gives the brain a new wished direction at random: x and y each anywhere in [-1, 1], not
// normalised, so a character also slows down and speeds up.

#include "core/base/CoreAction.h"
#include "modules/ai/components/AIMovementBrain.h"

namespace Vorn::SimpleAI::Actions {

class ChangeDirectionRandom final : public Core::Base::CoreAction {
 public:
  static void Reflect(Core::Base::NodeBuilder<ChangeDirectionRandom>& t);

 protected:
  bool Action() override;

 private:
  Core::Base::Injected<Components::AIMovementBrain> _aiMovementBrain;
};

}  // namespace Vorn::SimpleAI::Actions
