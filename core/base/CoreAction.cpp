#include "core/base/CoreAction.h"

#include "engine/Guid.h"

namespace Vorn::Core::Base {

CoreAction::CoreAction() : _nodeID(Engine::Guid::NewText()), _anchor(std::make_shared<Engine::Anchor>()) {
  _anchor->object = this;
}

CoreAction::~CoreAction() {
  _anchor->alive = false;
  _anchor->object = nullptr;
}

void CoreAction::ExecuteAction() {
  if (Action()) Fire(OnExecuted);
}

void CoreAction::Reflect(Engine::Reflection::TypeBuilder<CoreAction>& t) {
  t.Name("Vorn.Core.Base.CoreAction").Hidden();
  t.Field("Execute", &CoreAction::Execute).BindInputPort("ExecuteAction");
  t.Field("OnExecuted", &CoreAction::OnExecuted);
  t.Field("_nodeID", &CoreAction::_nodeID).Private().Stored().ReadOnly();
  t.Field("_nodePosition", &CoreAction::_nodePosition).Private().Stored().HideInInspector();
  t.Method<&CoreAction::ExecuteAction>("ExecuteAction");
}

}  // namespace Vorn::Core::Base
