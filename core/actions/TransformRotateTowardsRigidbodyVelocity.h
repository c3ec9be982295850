#pragma once
// Points the transform's forward axis along the injected body's velocity, with chosen
// axes left out; below ActivationThreshold it fails, so a resting body stops the chain.

#include "core/base/CoreAction.h"
#include "core/components/RigidbodyComponent.h"
#include "core/components/TransformComponent.h"

namespace Vorn::Core::Actions {

class TransformRotateTowardsRigidbodyVelocity final : public Base::CoreAction {
 private:
  // Declared first: the registered field order (injected, parameters, state) is this order.
  Base::Injected<Components::TransformComponent> _transformComponent;
  Base::Injected<Components::RigidbodyComponent> _rigidbodyComponent;

 public:
  float ActivationThreshold = 0.09f;
  // Set: that component of the velocity is left out of the direction.
  bool X = false;
  bool Y = false;
  bool Z = false;

  // The direction of the last run, with the chosen axes left out.
  const Engine::Vec3& ActualDirection() const { return _actualDirection; }

  static void Reflect(Base::NodeBuilder<TransformRotateTowardsRigidbodyVelocity>& t);

 protected:
  bool Action() override;

 private:
  Engine::Vec3 _actualDirection{0, 0, 0};
};

}  // namespace Vorn::Core::Actions
