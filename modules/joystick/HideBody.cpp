/*
 * Deactivates the scene object that owns the joystick's body, not just its rectangle; BodyOf
 * throws before anything changes if the body is not set.
 */
#include "modules/joystick/HideBody.h"

#include "engine/runtime/SceneObject.h"
#include "modules/joystick/JoystickParts.h"

namespace Vorn::Core::Packages::Joystick::Actions {

bool HideBody::Action() {
  Detail::BodyOf(*_joystick).Owner().SetActive(false);
  return true;
}

void HideBody::Reflect(Base::NodeBuilder<HideBody>& t) {
  t.Base<Base::CoreAction>().Group("Joystick");
  t.Field("_joystick", &HideBody::_joystick).Private();
}

}  // namespace Vorn::Core::Packages::Joystick::Actions
