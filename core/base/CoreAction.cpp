/*
 * Gives each new action a fresh identifier and registers the Execute and OnExecuted ports that
 * link actions into chains.
 */
#include "core/base/CoreAction.h"

namespace Vorn::Core::Base {

CoreAction::CoreAction() {
  OnExecuted.Node().nodeID = Engine::Identifier::New();
}

CoreAction::~CoreAction() = default;

void CoreAction::Reflect(NodeBuilder<CoreAction>& t) {
  t.Implements<Interfaces::ICoreNode>().Hidden();
  t.Input<&CoreAction::Execute, &CoreAction::ExecuteAction>("Execute");
  t.Output<&CoreAction::OnExecuted>("OnExecuted");
  // The identifier and position live in OnExecuted's record, so they are registered through
  // accessor functions, not member pointers.
  t.Field(
       "_nodeID", +[](CoreAction& action) -> Engine::Identifier& { return action.OnExecuted.Node().nodeID; })
      .Private()
      .Stored()
      .ReadOnly();
  t.Field(
       "_nodePosition", +[](CoreAction& action) -> Engine::Vec2& { return action.OnExecuted.Node().position; })
      .Private()
      .Stored()
      .HideInInspector();
}

}  // namespace Vorn::Core::Base
