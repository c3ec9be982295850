#include "modules/ai/actions/ChangeDirectionDelay.h"

#include "engine/runtime/Application.h"

namespace Vorn::SimpleAI::Actions {

ChangeDirectionDelay::~ChangeDirectionDelay() {
  // The routine refers to this node.
  _routine.Stop();
}

void ChangeDirectionDelay::ResetDelay() {
  _routine.Stop();
  _routine = {};
  _triggered = false;
}

Engine::Routine ChangeDirectionDelay::Wait(double seconds) {
  co_await Engine::WaitForSeconds{seconds};
  _triggered = false;
  OnTimeElapsed.Invoke();
}

bool ChangeDirectionDelay::Action() {
  // A wait ended by its host's deactivation never fires; it no longer holds the action.
  if (_triggered && _routine.Running() && !restartOnExecute) return false;
  ResetDelay();
  const Engine::Vec2 range = _aiMovementBrain->changeDirectionTime;
  Core::Components::TransformComponent& host = *_transformComponent;
  const float seconds = host.App()->GetRandom().Range(range.x, range.y);
  _triggered = true;
  _routine = host.StartRoutine(Wait(seconds));
  // A host that is not active cannot run the wait (the engine says why); the action stays idle.
  if (!_routine.Running()) {
    _triggered = false;
    return false;
  }
  return true;
}

void ChangeDirectionDelay::Reflect(Core::Base::NodeBuilder<ChangeDirectionDelay>& t) {
  t.Base<Core::Base::CoreAction>().Group("SimpleAI");
  t.Field("_transformComponent", &ChangeDirectionDelay::_transformComponent).Private();
  t.Field("_aiMovementBrain", &ChangeDirectionDelay::_aiMovementBrain).Private();
  t.Input<&ChangeDirectionDelay::Reset, &ChangeDirectionDelay::ResetDelay>("Reset");
  t.Output<&ChangeDirectionDelay::OnTimeElapsed>("OnTimeElapsed").Later();
  t.Parameter("restartOnExecute", &ChangeDirectionDelay::restartOnExecute);
  t.Field("_triggered", &ChangeDirectionDelay::_triggered).Private();
  t.Internal(&ChangeDirectionDelay::_routine);
}

}  // namespace Vorn::SimpleAI::Actions
