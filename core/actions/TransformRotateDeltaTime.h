#pragma once
// Turns the transform at RotationSpeed degrees per second (about z, then x, then y) of
// scaled or unscaled frame time, about its own axes with LocalSpace, the world axes
// otherwise. Driven by an update chain.

#include "core/base/CoreAction.h"
#include "core/components/TransformComponent.h"

namespace Vorn::Core::Actions {

class TransformRotateDeltaTime final : public Base::CoreAction {
 private:
  // Declared first: the registered field order (injected, parameters, state) is this order.
  Base::Injected<Components::TransformComponent> _transformComponent;

 public:
  Engine::Vec3 RotationSpeed{1, 1, 1};
  bool LocalSpace = false;
  bool UnscaledTime = false;

  // The angles of the last turn.
  const Engine::Vec3& LastRotation() const { return _rotation; }

  static void Reflect(Base::NodeBuilder<TransformRotateDeltaTime>& t);

 protected:
  bool Action() override;

 private:
  Engine::Vec3 _rotation{0, 0, 0};
};

}  // namespace Vorn::Core::Actions
