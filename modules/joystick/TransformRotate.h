#pragma once
// Turns the transform toward the axis's direction on the ground plane every frame, by a
// share of the way that grows with `sensitivity`; an axis shorter than 0.1 leaves the
// rotation alone, so a resting stick does not snap the facing. Runs in an every-frame chain.

#include "core/base/CoreAction.h"
#include "core/components/TransformComponent.h"
#include "core/components/UpdateHandler.h"
#include "modules/joystick/TransformRotatable.h"

namespace Vorn::Core::Packages::Joystick::Actions {

class TransformRotate final : public Base::CoreAction {
 public:
  // The direction of the last run.
  const Engine::Vec3& MoveVector() const { return _moveVector; }

  static void Reflect(Base::NodeBuilder<TransformRotate>& t);

 protected:
  bool Action() override;

 private:
  Base::Injected<Components::TransformRotatable> _transformRotatable;
  Base::Injected<Core::Components::TransformComponent> _transformComponent;
  Base::Injected<Core::Components::UpdateHandler> _updateHandler;
  Engine::Vec3 _moveVector{0.0f};
};

}  // namespace Vorn::Core::Packages::Joystick::Actions
