#pragma once
// Handle onto the body and the axis at rest; in the floating modes the body first jumps
// under the finger. Wired to the joystick's PointerDown port.

#include "core/base/CoreAction.h"
#include "modules/joystick/Joystick.h"

namespace Vorn::Core::Packages::Joystick::Actions {

class PointerDown final : public Base::CoreAction {
 public:
  static void Reflect(Base::NodeBuilder<PointerDown>& t);

 protected:
  bool Action() override;

 private:
  Base::Injected<Components::Joystick> _joystick;
};

}  // namespace Vorn::Core::Packages::Joystick::Actions
