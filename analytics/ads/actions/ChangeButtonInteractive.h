#pragma once
// Turns the button of its scene object on and off for clicks from its Enable and Disable
// ports (a claim button while no advert is ready, say). Running the action itself does
// nothing and goes on.

#include "core/base/CoreAction.h"
#include "core/base/Ports.h"
#include "engine/ui/UiButton.h"

namespace Vorn::KelvoAnalytics::Actions {

class ChangeButtonInteractive final : public Core::Base::CoreAction {
 private:
  Core::Base::Injected<Engine::Ui::UiButton> _button;

 public:
  Core::Base::InputCorePort Enable;
  Core::Base::InputCorePort Disable;

  void OnEnableButton();
  void OnDisableButton();

  static void Reflect(Core::Base::NodeBuilder<ChangeButtonInteractive>& t);

 protected:
  bool Action() override { return true; }
};

}  // namespace Vorn::KelvoAnalytics::Actions
