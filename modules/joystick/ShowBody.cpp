/*
 * Switches on the scene object that owns the joystick's body, looked up through the injected
 * joystick on each run, and returns true.
 */
#include "modules/joystick/ShowBody.h"

#include "engine/runtime/SceneObject.h"
#include "modules/joystick/JoystickParts.h"

namespace Vorn::Core::Packages::Joystick::Actions {

bool ShowBody::Action() {
  Detail::BodyOf(*_joystick).Owner().SetActive(true);
  return true;
}

void ShowBody::Reflect(Base::NodeBuilder<ShowBody>& t) {
  t.Base<Base::CoreAction>().Group("Joystick");
  t.Field("_joystick", &ShowBody::_joystick).Private();
}

}  // namespace Vorn::Core::Packages::Joystick::Actions
