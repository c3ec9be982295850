#include "modules/joystick/Drag.h"

#include "engine/runtime/SceneObject.h"
#include "modules/joystick/JoystickParts.h"

namespace Vorn::Core::Packages::Joystick::Actions {

bool Drag::Action() {
  Components::Joystick& joystick = *_joystick;
  Engine::Ui::UiRect& body = Detail::BodyOf(joystick);
  Engine::Ui::UiRect& handle = Detail::HandleOf(joystick);
  const float r = joystick.Radius();
  // Creation refuses a body without width; a joystick that was never created has no
  // radius and gives no axis rather than a division by zero.
  if (!(r > 0.0f)) {
    handle.anchoredPosition = body.anchoredPosition;
    joystick.SetAxis(Engine::Vec2(0.0f));
    return true;
  }
  Engine::Vec2 p;
  if (!Detail::EventPoint(joystick, p)) return false;
  // The axis comes from the offset before the body moves.
  const Engine::Vec2 delta = p - body.anchoredPosition;
  const float length = glm::length(delta);
  Engine::Vec2 offset = delta;
  if (length > r) {
    offset = delta / length * r;
    if (joystick.joystickPosition == Components::JoystickPosition::Floating) body.anchoredPosition = p - offset;
  }
  handle.anchoredPosition = body.anchoredPosition + offset;
  joystick.SetAxis(delta / r);
  return true;
}

void Drag::Reflect(Base::NodeBuilder<Drag>& t) {
  t.Base<Base::CoreAction>().Group("Joystick");
  t.Field("_joystick", &Drag::_joystick).Private();
}

}  // namespace Vorn::Core::Packages::Joystick::Actions
