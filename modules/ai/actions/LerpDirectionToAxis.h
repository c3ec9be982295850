#pragma once
// Eases the brain's axis towards its wished direction by the frame's share
// (frame time x lerpDirectionSpeed, at most all the way). Run every frame, before the
// movers that read the axis.

#include "core/base/CoreAction.h"
#include "modules/ai/components/AIMovementBrain.h"

namespace Vorn::SimpleAI::Actions {

class LerpDirectionToAxis final : public Core::Base::CoreAction {
 public:
  static void Reflect(Core::Base::NodeBuilder<LerpDirectionToAxis>& t);

 protected:
  bool Action() override;

 private:
  Core::Base::Injected<Components::AIMovementBrain> _aiMovementBrain;
};

}  // namespace Vorn::SimpleAI::Actions
