#pragma once
// Shakes the camera as hard as the body is fast: an impulse of the body's speed from the
// shake source.

#include "core/base/CoreAction.h"
#include "engine/camerarig/CameraRig.h"
#include "engine/physics/Rigidbody.h"

namespace Game::Brumo::Actions {

class ShakeBySpeed final : public Vorn::Core::Base::CoreAction {
 public:
  static void Reflect(Vorn::Core::Base::NodeBuilder<ShakeBySpeed>& t);

 protected:
  bool Action() override;

 private:
  Vorn::Core::Base::Injected<Vorn::Engine::Rigidbody> _rigidbody;
  Vorn::Core::Base::Injected<Vorn::Engine::ShakeImpulseSource> _impulseSource;
};

}  // namespace Game::Brumo::Actions
