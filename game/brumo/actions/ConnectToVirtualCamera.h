#pragma once
// Points the camera rig at the creature: the virtual camera under the camera follows and
// looks at the creature's transform, at the creature's follow offset. A camera without a
// virtual camera under it stops the chain with an error naming the camera.

#include "core/base/CoreAction.h"
#include "core/components/CameraComponent.h"
#include "core/components/TransformComponent.h"
#include "game/brumo/actions/CameraFollowComponent.h"

namespace Game::Brumo::Actions {

class ConnectToVirtualCamera final : public Vorn::Core::Base::CoreAction {
 public:
  static void Reflect(Vorn::Core::Base::NodeBuilder<ConnectToVirtualCamera>& t);

 protected:
  bool Action() override;

 private:
  Vorn::Core::Base::Injected<Vorn::Core::Components::TransformComponent> _transform;
  Vorn::Core::Base::Injected<Vorn::Core::Components::CameraComponent> _cameraComponent;
  Vorn::Core::Base::Injected<CameraFollowComponent> _cameraFollow;
};

}  // namespace Game::Brumo::Actions
