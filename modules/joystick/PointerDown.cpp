/*
 * Sets the joystick up for a new press. The handle is placed after the body has jumped, so it
 * lands on the body's new position.
 */
#include "modules/joystick/PointerDown.h"

#include "engine/runtime/SceneObject.h"
#include "modules/joystick/JoystickParts.h"

namespace Vorn::Core::Packages::Joystick::Actions {

bool PointerDown::Action() {
  Components::Joystick& joystick = *_joystick;
  Engine::Ui::UiRect& body = Detail::BodyOf(joystick);
  Engine::Ui::UiRect& handle = Detail::HandleOf(joystick);
  if (joystick.joystickPosition != Components::JoystickPosition::Fixed) {
    Engine::Vec2 p;
    // Leaves before anything is written, so body, handle and axis keep their values. Fixed mode
    // needs no point and cannot fail this way.
    if (!Detail::EventPoint(joystick, p)) return false;
    body.anchoredPosition = p;
  }
  handle.anchoredPosition = body.anchoredPosition;
  joystick.SetAxis(Engine::Vec2(0.0f));
  return true;
}

void PointerDown::Reflect(Base::NodeBuilder<PointerDown>& t) {
  t.Base<Base::CoreAction>().Group("Joystick");
  t.Field("_joystick", &PointerDown::_joystick).Private();
}

}  // namespace Vorn::Core::Packages::Joystick::Actions
