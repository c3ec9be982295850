#pragma once
// What the joystick's actions share: the body and handle they move, which an action cannot
// do without, and the last pointer event's position in the touch area's units.

#include "engine/runtime/Math.h"
#include "engine/ui/UiRect.h"
#include "modules/joystick/Joystick.h"

namespace Vorn::Core::Packages::Joystick::Detail {

// Throw the joystick's own "... is not set" error when the rectangle is empty or destroyed.
Engine::Ui::UiRect& BodyOf(const Components::Joystick& joystick);
Engine::Ui::UiRect& HandleOf(const Components::Joystick& joystick);

// False, with a warning, when the touch area cannot be inverted, so nothing moves to a
// made-up point.
bool EventPoint(const Components::Joystick& joystick, Engine::Vec2& point);

}  // namespace Vorn::Core::Packages::Joystick::Detail
