/*
 * Reaches the handle through HandleOf, which throws if it is not set, and switches off the whole
 * owning object, leaving the axis and the handle's position alone.
 */
#include "modules/joystick/HideHandle.h"

#include "engine/runtime/SceneObject.h"
#include "modules/joystick/JoystickParts.h"

namespace Vorn::Core::Packages::Joystick::Actions {

bool HideHandle::Action() {
  Detail::HandleOf(*_joystick).Owner().SetActive(false);
  return true;
}

void HideHandle::Reflect(Base::NodeBuilder<HideHandle>& t) {
  t.Base<Base::CoreAction>().Group("Joystick");
  t.Field("_joystick", &HideHandle::_joystick).Private();
}

}  // namespace Vorn::Core::Packages::Joystick::Actions
