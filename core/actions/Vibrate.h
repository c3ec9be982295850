#pragma once
// Asks the device for its standard short vibration: the graph's tap on the player's hand.
// The player's haptics setting and the platform decide whether anything is felt.

#include "core/base/CoreAction.h"

namespace Vorn::Engine::Reflection {
class Registry;
}

namespace Vorn::Core::Actions {

class Vibrate final : public Base::CoreAction {
 public:
  static void Reflect(Base::NodeBuilder<Vibrate>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::Core::Actions
