/*
 * Clears the record entry at the egg's own placeholder index, found through the two injected
 * holders, and reports success whatever the record held.
 */
#include "game/brumo/actions/RemoveEgg.h"

namespace Game::Brumo::Actions {

bool RemoveEgg::Action() {
  _premialEggModelHolder->Asset().RemoveEgg(_eggItem->idx);
  return true;
}

void RemoveEgg::Reflect(Vorn::Core::Base::NodeBuilder<RemoveEgg>& t) {
  t.Base<Vorn::Core::Base::CoreAction>().Group("Brumo");
  t.Field("_premialEggModelHolder", &RemoveEgg::_premialEggModelHolder).Private();
  t.Field("_eggItem", &RemoveEgg::_eggItem).Private();
}

}  // namespace Game::Brumo::Actions
