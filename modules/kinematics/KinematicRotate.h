#pragma once
// Turns the body's facing toward the stick's direction on the ground, faster the further
// the stick is pushed; a resting stick leaves the facing alone. Runs every physics step.

#include "modules/kinematics/Steering.h"

namespace Vorn::JoysticToRigidbody::Actions {

class KinematicRotate final : public KinematicAction<KinematicRotate> {
 public:
  static void Reflect(Core::Base::NodeBuilder<KinematicRotate>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::JoysticToRigidbody::Actions
