/*
 * Records the victim's transform and its local position when the component is configured, and
 * writes that position back when ResetPosition fires or RevertToInitPosition is called by its
 * reflected name. Both values are also private reflected fields.
 */
#include "modules/victims/VictimAIComponent.h"

namespace Vorn::VictimAI::Components {

void VictimAIComponent::Configure() {
  _transform.Reset(&GetTransform());
  _localPosition = GetTransform().LocalPosition();
}

void VictimAIComponent::RevertToInitPosition() {
  // The reference can be empty, for instance before Configure has run; the revert then does
  // nothing.
  if (Engine::Transform* transform = _transform.Get()) transform->SetLocalPosition(_localPosition);
}

void VictimAIComponent::Reflect(Core::Base::NodeBuilder<VictimAIComponent>& t) {
  t.Base<Core::Base::CoreComponent>().Group("VictimAI");
  t.Input<&VictimAIComponent::ResetPosition, &VictimAIComponent::RevertToInitPosition>("ResetPosition");
  t.Field("minMoveDistance", &VictimAIComponent::minMoveDistance).AtLeast(0);
  t.Field("PointReached", &VictimAIComponent::PointReached);
  t.Output<&VictimAIComponent::TargetReached>("TargetReached");
  t.Field("_transform", &VictimAIComponent::_transform).Private();
  t.Field("_localPosition", &VictimAIComponent::_localPosition).Private();
  t.Method<&VictimAIComponent::OnTargetReached>("OnTargetReached");
  t.Method<&VictimAIComponent::RevertToInitPosition>("RevertToInitPosition");
}

}  // namespace Vorn::VictimAI::Components
