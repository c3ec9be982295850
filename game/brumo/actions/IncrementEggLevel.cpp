/*
 * Compares the merged item's index with the secondary counter and, unless they stand at the same
 * level, offers the egg record a new level.
 */
#include "game/brumo/actions/IncrementEggLevel.h"

namespace Game::Brumo::Actions {

bool IncrementEggLevel::Action() {
  const std::int32_t i = _mergableComponent->Idx;
  // Idx counts from 0 and the counter from 1, so index 4 matches an amount of 5.
  if (_quantitativeResourceHandler->Secondary().Amount() == i + 1) return false;
  // With the default offset of -1, index 4 asks for level 4.
  _premialEggModelHolder->Asset().SetNewLevel(offset + i + 1);
  return true;
}

void IncrementEggLevel::Reflect(Vorn::Core::Base::NodeBuilder<IncrementEggLevel>& t) {
  t.Base<Vorn::Core::Base::CoreAction>().Group("Brumo");
  t.Field("_premialEggModelHolder", &IncrementEggLevel::_premialEggModelHolder).Private();
  t.Field("_quantitativeResourceHandler", &IncrementEggLevel::_quantitativeResourceHandler).Private();
  t.Field("_mergableComponent", &IncrementEggLevel::_mergableComponent).Private();
  t.Parameter("offset", &IncrementEggLevel::offset);
}

}  // namespace Game::Brumo::Actions
