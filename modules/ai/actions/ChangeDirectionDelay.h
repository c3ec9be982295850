#pragma once
// Waits a random time from the brain's changeDirectionTime range, then fires OnTimeElapsed,
// usually chained to ChangeDirectionRandom and back here for the next wait. The wait is a
// routine of the injected transform component's object, so it ends when that object is
// deactivated. Executing it while it waits does nothing (false) unless restartOnExecute is
// set, which starts the wait anew; Reset cancels it without firing.

#include "core/base/CoreAction.h"
#include "core/components/TransformComponent.h"
#include "engine/runtime/Routine.h"
#include "modules/ai/components/AIMovementBrain.h"

namespace Vorn::SimpleAI::Actions {

class ChangeDirectionDelay final : public Core::Base::CoreAction {
  Core::Base::Injected<Core::Components::TransformComponent> _transformComponent;
  Core::Base::Injected<Components::AIMovementBrain> _aiMovementBrain;

 public:
  ~ChangeDirectionDelay() override;

  Core::Base::InputCorePort Reset;
  Core::Base::OutputCorePort OnTimeElapsed;
  bool restartOnExecute = false;

  // Stops a running wait and leaves the action idle.
  void ResetDelay();
  bool Triggered() const { return _triggered; }

  static void Reflect(Core::Base::NodeBuilder<ChangeDirectionDelay>& t);

 protected:
  bool Action() override;

 private:
  Engine::Routine Wait(double seconds);

  bool _triggered = false;
  Engine::RoutineHandle _routine;
};

}  // namespace Vorn::SimpleAI::Actions
