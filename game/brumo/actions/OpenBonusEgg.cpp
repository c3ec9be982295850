/*
 * Hands the injected egg item's index to the open-egg holder and ends the chain, so nothing
 * chained behind it runs on an unanswered request.
 */
#include "game/brumo/actions/OpenBonusEgg.h"

namespace Game::Brumo::Actions {

bool OpenBonusEgg::Action() {
  _premialEggModelHolder->OpenEgg(_eggItem->idx);
  return false;
}

void OpenBonusEgg::Reflect(Vorn::Core::Base::NodeBuilder<OpenBonusEgg>& t) {
  t.Base<Vorn::Core::Base::CoreAction>().Group("Brumo");
  t.Field("_eggItem", &OpenBonusEgg::_eggItem).Private();
  t.Field("_premialEggModelHolder", &OpenBonusEgg::_premialEggModelHolder).Private();
}

}  // namespace Game::Brumo::Actions
