#pragma once
// Handle toward the finger, kept inside the body's rim; the axis is the finger's offset
// from the body over the radius, at most length 1. A Floating body follows a finger that
// leaves its rim. Wired to the joystick's PointerDrag port.

#include "core/base/CoreAction.h"
#include "modules/joystick/Joystick.h"

namespace Vorn::Core::Packages::Joystick::Actions {

class Drag final : public Base::CoreAction {
 public:
  static void Reflect(Base::NodeBuilder<Drag>& t);

 protected:
  bool Action() override;

 private:
  Base::Injected<Components::Joystick> _joystick;
};

}  // namespace Vorn::Core::Packages::Joystick::Actions
