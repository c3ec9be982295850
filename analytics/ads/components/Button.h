#pragma once
// A graph's end of a user-interface button: a button's click list calls Click (or a port
// invokes CallClick), and OnClick starts the entity's chain.

#include "core/base/CoreComponent.h"
#include "core/base/Ports.h"

namespace Vorn::KelvoAnalytics::Components {

class Button final : public Core::Base::CoreComponent {
 public:
  Core::Base::InputCorePort CallClick;
  Core::Base::OutputCorePort OnClick;

  void Click() { OnClick.Invoke(); }

  static void Reflect(Core::Base::NodeBuilder<Button>& t);
};

}  // namespace Vorn::KelvoAnalytics::Components
