/*
 * Switches on the scene object that owns the joystick's handle, looked up through the injected
 * joystick on each run, and returns true.
 */
#include "modules/joystick/ShowHandle.h"

#include "engine/runtime/SceneObject.h"
#include "modules/joystick/JoystickParts.h"

namespace Vorn::Core::Packages::Joystick::Actions {

bool ShowHandle::Action() {
  Detail::HandleOf(*_joystick).Owner().SetActive(true);
  return true;
}

void ShowHandle::Reflect(Base::NodeBuilder<ShowHandle>& t) {
  t.Base<Base::CoreAction>().Group("Joystick");
  t.Field("_joystick", &ShowHandle::_joystick).Private();
}

}  // namespace Vorn::Core::Packages::Joystick::Actions
