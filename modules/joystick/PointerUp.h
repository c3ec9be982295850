#pragma once
// Handle back onto the body and the axis at rest; the body stays where it is in every
// mode. Wired to the joystick's PointerUp port.

#include "core/base/CoreAction.h"
#include "modules/joystick/Joystick.h"

namespace Vorn::Core::Packages::Joystick::Actions {

class PointerUp final : public Base::CoreAction {
 public:
  static void Reflect(Base::NodeBuilder<PointerUp>& t);

 protected:
  bool Action() override;

 private:
  Base::Injected<Components::Joystick> _joystick;
};

}  // namespace Vorn::Core::Packages::Joystick::Actions
