#pragma once
// Every egg on the board hears every open-egg result; this lets through only the egg whose
// opening was requested, and only when the offer granted something (a positive result).

#include "core/base/CoreAction.h"
#include "core/base/Injected.h"
#include "game/brumo/components/EggItem.h"
#include "game/brumo/components/OpenPremialEggModelHolder.h"

namespace Game::Brumo::Actions {

class CheckSuccessOpenPremialEgg final : public Vorn::Core::Base::CoreAction {
 private:
  Vorn::Core::Base::Injected<Components::EggItem> _eggItem;
  Vorn::Core::Base::Injected<Components::OpenPremialEggModelHolder> _premialEggModelHolder;

 public:
  static void Reflect(Vorn::Core::Base::NodeBuilder<CheckSuccessOpenPremialEgg>& t);

 protected:
  bool Action() override;
};

}  // namespace Game::Brumo::Actions
