#pragma once
// Moves the transform at MoveSpeed units per second of scaled frame time, along its own
// axes with LocalSpace, along the world axes otherwise. Driven by an update chain.

#include "core/base/CoreAction.h"
#include "core/components/TransformComponent.h"

namespace Vorn::Core::Actions {

class TransformDirectionMoveDeltaTime final : public Base::CoreAction {
 private:
  // Declared first: the registered field order (injected, parameters, state) is this order.
  Base::Injected<Components::TransformComponent> _transformComponent;

 public:
  Engine::Vec3 MoveSpeed{0, 0, 0};
  bool LocalSpace = false;

  static void Reflect(Base::NodeBuilder<TransformDirectionMoveDeltaTime>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::Core::Actions
