#pragma once
// Moves the transform by MoveTo in one step, along its own axes with LocalSpace, along the
// world axes otherwise.

#include "core/base/CoreAction.h"
#include "core/components/TransformComponent.h"

namespace Vorn::Core::Actions {

class TransformRelativeMove final : public Base::CoreAction {
 private:
  // Declared first: the registered field order (injected, parameters, state) is this order.
  Base::Injected<Components::TransformComponent> _transformComponent;

 public:
  Engine::Vec3 MoveTo{0, 0, 0};
  bool LocalSpace = false;

  static void Reflect(Base::NodeBuilder<TransformRelativeMove>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::Core::Actions
