/*
 * Recentres the handle and zeroes the axis on release. The body is not moved back, so in the
 * floating modes it stays where the press or drag left it.
 */
#include "modules/joystick/PointerUp.h"

#include "engine/runtime/SceneObject.h"
#include "modules/joystick/JoystickParts.h"

namespace Vorn::Core::Packages::Joystick::Actions {

bool PointerUp::Action() {
  Components::Joystick& joystick = *_joystick;
  Detail::HandleOf(joystick).anchoredPosition = Detail::BodyOf(joystick).anchoredPosition;
  joystick.SetAxis(Engine::Vec2(0.0f));
  return true;
}

void PointerUp::Reflect(Base::NodeBuilder<PointerUp>& t) {
  t.Base<Base::CoreAction>().Group("Joystick");
  t.Field("_joystick", &PointerUp::_joystick).Private();
}

}  // namespace Vorn::Core::Packages::Joystick::Actions
