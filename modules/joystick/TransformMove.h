#pragma once
// Shifts the transform by the axis every frame: the axis's x along world x, its y along
// world z, `sensitivity` units per second at full throw. Runs in an every-frame chain.

#include "core/base/CoreAction.h"
#include "core/components/TransformComponent.h"
#include "modules/joystick/TransformMovable.h"

namespace Vorn::Core::Packages::Joystick::Actions {

class TransformMove final : public Base::CoreAction {
 public:
  // The step of the last run.
  const Engine::Vec3& MoveVector() const { return _moveVector; }

  static void Reflect(Base::NodeBuilder<TransformMove>& t);

 protected:
  bool Action() override;

 private:
  Base::Injected<Components::TransformMovable> _transformMovable;
  Base::Injected<Core::Components::TransformComponent> _transformComponent;
  Engine::Vec3 _moveVector{0.0f};
};

}  // namespace Vorn::Core::Packages::Joystick::Actions
