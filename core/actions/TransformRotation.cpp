/*
 * Gives a transform a fixed rotation: Action() writes the Rotation angles over the old ones
 * instead of adding to them, and returns true in either space, so the chain goes on.
 */
#include "core/actions/TransformRotation.h"

namespace Vorn::Core::Actions {

bool TransformRotation::Action() {
  Engine::Transform& transform = _transformComponent->GetTransform();
  if (LocalSpace) {
    transform.SetLocalEulerAngles(Rotation);
  } else {
    transform.SetEulerAngles(Rotation);
  }
  return true;
}

void TransformRotation::Reflect(Base::NodeBuilder<TransformRotation>& t) {
  t.Base<Base::CoreAction>().Group("Core/TransformComponent");
  t.Field("_transformComponent", &TransformRotation::_transformComponent).Private();
  t.Parameter("Rotation", &TransformRotation::Rotation);
  t.Parameter("LocalSpace", &TransformRotation::LocalSpace);
}

}  // namespace Vorn::Core::Actions
