#include "core/base/CoreAction.h"

namespace Vorn::Core::Base {

CoreAction::CoreAction() : _nodeID(Engine::Identifier::New()) {}

CoreAction::~CoreAction() = default;

void CoreAction::Reflect(NodeBuilder<CoreAction>& t) {
  t.Name("Vorn.Core.Base.CoreAction").Hidden();
  t.Input<&CoreAction::Execute, &CoreAction::ExecuteAction>("Execute");
  t.Output<&CoreAction::OnExecuted>("OnExecuted");
  t.Field("_nodeID", &CoreAction::_nodeID).Private().Stored().ReadOnly();
  t.Field("_nodePosition", &CoreAction::_nodePosition).Private().Stored().HideInInspector();
}

}  // namespace Vorn::Core::Base
