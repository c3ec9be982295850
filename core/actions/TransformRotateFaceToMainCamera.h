#pragma once
// Turns the transform to face the injected camera (or to take its rotation, with
// fixedHorizon), then by the offsets about its own axes: billboards, name tags.

#include "core/base/CoreAction.h"
#include "core/components/CameraComponent.h"
#include "core/components/TransformComponent.h"

namespace Vorn::Core::Actions {

class TransformRotateFaceToMainCamera final : public Base::CoreAction {
 private:
  // Declared first: the registered field order (injected, parameters, state) is this order.
  Base::Injected<Components::TransformComponent> _transformComponent;
  Base::Injected<Components::CameraComponent> _cameraComponent;

 public:
  float offsetX = 0;
  float offsetY = 0;
  float offsetZ = 0;
  bool fixedHorizon = false;

  static void Reflect(Base::NodeBuilder<TransformRotateFaceToMainCamera>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::Core::Actions
