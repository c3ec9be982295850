/*
 * Makes the kinematic node types known to the registry that is passed in, each through its own
 * Reflect description. The settings component goes in ahead of the actions that read it.
 */
#include "modules/kinematics/Register.h"

#include "modules/kinematics/KinematicForwardMove.h"
#include "modules/kinematics/KinematicForwardRotate.h"
#include "modules/kinematics/KinematicMovable.h"
#include "modules/kinematics/KinematicMove.h"
#include "modules/kinematics/KinematicRotate.h"

namespace Vorn::JoysticToRigidbody {

void RegisterAll(Engine::Reflection::Registry& registry) {
  registry.Add<Components::KinematicMovable>();
  registry.Add<Actions::KinematicRotate>();
  registry.Add<Actions::KinematicMove>();
  registry.Add<Actions::KinematicForwardRotate>();
  registry.Add<Actions::KinematicForwardMove>();
}

}  // namespace Vorn::JoysticToRigidbody
