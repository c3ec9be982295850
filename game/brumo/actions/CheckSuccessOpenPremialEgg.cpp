/*
 * Passes the chain on only when the offer's result is positive and its recorded egg index equals
 * this egg's own idx.
 */
#include "game/brumo/actions/CheckSuccessOpenPremialEgg.h"

namespace Game::Brumo::Actions {

bool CheckSuccessOpenPremialEgg::Action() {
  // A result of exactly 0 stops the chain too, before the offer's asset is read.
  if (_premialEggModelHolder->result <= 0) return false;
  return _premialEggModelHolder->Asset().eggIdx() == _eggItem->idx;
}

void CheckSuccessOpenPremialEgg::Reflect(Vorn::Core::Base::NodeBuilder<CheckSuccessOpenPremialEgg>& t) {
  t.Base<Vorn::Core::Base::CoreAction>().Group("Brumo");
  t.Field("_eggItem", &CheckSuccessOpenPremialEgg::_eggItem).Private();
  t.Field("_premialEggModelHolder", &CheckSuccessOpenPremialEgg::_premialEggModelHolder).Private();
}

}  // namespace Game::Brumo::Actions
