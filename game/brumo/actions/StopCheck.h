#pragma once
// Run every frame by the level graph: fires onStop once each time the player lets go of
// the joystick (the axis falls below a squared length of 0.001 after being above it).
// Goes on.

#include "core/base/CoreAction.h"
#include "core/base/Ports.h"
#include "engine/runtime/Math.h"
#include "modules/kinematics/KinematicMovable.h"

namespace Game::Brumo::Actions {

class StopCheck final : public Vorn::Core::Base::CoreAction {
  Vorn::Core::Base::Injected<Vorn::JoysticToRigidbody::Components::KinematicMovable> _kinematicMovable;

 public:
  Vorn::Core::Base::OutputCorePort onStop;

  static void Reflect(Vorn::Core::Base::NodeBuilder<StopCheck>& t);

 protected:
  bool Action() override;

 private:
  Vorn::Engine::Vec2 _prevSpeed{0, 0};
};

}  // namespace Game::Brumo::Actions
