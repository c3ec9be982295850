#pragma once
// Deactivates the scene object of the joystick's handle.

#include "core/base/CoreAction.h"
#include "modules/joystick/Joystick.h"

namespace Vorn::Core::Packages::Joystick::Actions {

class HideHandle final : public Base::CoreAction {
 public:
  static void Reflect(Base::NodeBuilder<HideHandle>& t);

 protected:
  bool Action() override;

 private:
  Base::Injected<Components::Joystick> _joystick;
};

}  // namespace Vorn::Core::Packages::Joystick::Actions
