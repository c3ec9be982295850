#pragma once
// Sets the body's velocity from the stick: speed from the deflection (full speed at a
// third of the throw), direction from the facing, reached smoothly; a resting stick brakes
// the body. Tells the animator the speed over the top speed. Runs every physics step.

#include "modules/kinematics/Steering.h"

namespace Vorn::JoysticToRigidbody::Actions {

class KinematicMove final : public KinematicAction<KinematicMove> {
 public:
  static void Reflect(Core::Base::NodeBuilder<KinematicMove>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::JoysticToRigidbody::Actions
