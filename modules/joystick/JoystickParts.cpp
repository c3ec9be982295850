/*
 * Gives the joystick's actions their parts and the pointer's position. A missing body or handle
 * throws, while a point that cannot be placed only returns false.
 */
#include "modules/joystick/JoystickParts.h"

#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"

namespace Vorn::Core::Packages::Joystick::Detail {

Engine::Ui::UiRect& BodyOf(const Components::Joystick& joystick) {
  if (Engine::Ui::UiRect* body = joystick.body.Get()) return *body;
  throw Engine::ConfigurationError("body is not set");
}

Engine::Ui::UiRect& HandleOf(const Components::Joystick& joystick) {
  if (Engine::Ui::UiRect* handle = joystick.handle.Get()) return *handle;
  throw Engine::ConfigurationError("handle is not set");
}

bool EventPoint(const Components::Joystick& joystick, Engine::Vec2& point) {
  // Reads the last event the joystick recorded, so it gives the current point only after the
  // pointer callback has stored it.
  if (joystick.ScreenToLocal(joystick.PointerEventData().position, point)) return true;
  Engine::Log::Warning(joystick.Describe() +
                       ": the pointer's screen position cannot be placed in the touch area (no size, or seen "
                       "edge-on); the joystick does not move");
  return false;
}

}  // namespace Vorn::Core::Packages::Joystick::Detail
