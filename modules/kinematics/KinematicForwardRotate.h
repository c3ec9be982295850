#pragma once
// Yaws, pitches and banks a body that always heads toward world +z: the stick's x turns
// and banks it, its y pitches it, and while the stick has a vertical part a pull toward
// height 11 is added. A resting stick levels it out. Runs every physics step.

#include "modules/kinematics/Steering.h"

namespace Vorn::JoysticToRigidbody::Actions {

class KinematicForwardRotate final : public KinematicAction<KinematicForwardRotate> {
 public:
  static void Reflect(Core::Base::NodeBuilder<KinematicForwardRotate>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::JoysticToRigidbody::Actions
