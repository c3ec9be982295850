#pragma once
// Sets the body's velocity to its facing at top speed, whatever the stick does; the
// forward flyer's pace. Tells the animator the speed over the top speed. Runs every
// physics step.

#include "modules/kinematics/Steering.h"

namespace Vorn::JoysticToRigidbody::Actions {

class KinematicForwardMove final : public KinematicAction<KinematicForwardMove> {
 public:
  static void Reflect(Core::Base::NodeBuilder<KinematicForwardMove>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::JoysticToRigidbody::Actions
