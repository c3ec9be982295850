#pragma once
// Activates the scene object of the joystick's handle.

#include "core/base/CoreAction.h"
#include "modules/joystick/Joystick.h"

namespace Vorn::Core::Packages::Joystick::Actions {

class ShowHandle final : public Base::CoreAction {
 public:
  static void Reflect(Base::NodeBuilder<ShowHandle>& t);

 protected:
  bool Action() override;

 private:
  Base::Injected<Components::Joystick> _joystick;
};

}  // namespace Vorn::Core::Packages::Joystick::Actions
