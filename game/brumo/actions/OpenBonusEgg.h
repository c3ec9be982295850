#pragma once
// Asks for a bonus egg to be opened: records its placeholder index in the open-egg asset,
// which raises the handshake's TryOpen on every open-egg holder. It stops its own chain;
// the hatch continues from the holder's OpenResult once the offer has been answered.

#include "core/base/CoreAction.h"
#include "core/base/Injected.h"
#include "game/brumo/components/EggItem.h"
#include "game/brumo/components/OpenPremialEggModelHolder.h"

namespace Game::Brumo::Actions {

class OpenBonusEgg final : public Vorn::Core::Base::CoreAction {
 private:
  Vorn::Core::Base::Injected<Components::EggItem> _eggItem;
  Vorn::Core::Base::Injected<Components::OpenPremialEggModelHolder> _premialEggModelHolder;

 public:
  static void Reflect(Vorn::Core::Base::NodeBuilder<OpenBonusEgg>& t);

 protected:
  bool Action() override;
};

}  // namespace Game::Brumo::Actions
