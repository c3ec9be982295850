#pragma once
// Sets the transform's rotation to the angles Rotation (degrees, about z, then x, then y):
// relative to its parent with LocalSpace, in the world otherwise.

#include "core/base/CoreAction.h"
#include "core/components/TransformComponent.h"

namespace Vorn::Core::Actions {

class TransformRotation final : public Base::CoreAction {
 private:
  // Declared first: the registered field order (injected, parameters, state) is this order.
  Base::Injected<Components::TransformComponent> _transformComponent;

 public:
  Engine::Vec3 Rotation{1, 1, 1};
  bool LocalSpace = false;

  static void Reflect(Base::NodeBuilder<TransformRotation>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::Core::Actions
