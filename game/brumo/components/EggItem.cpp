#include "game/brumo/components/EggItem.h"

namespace Game::Brumo::Components {

void EggItem::Open() {
  // The port first: the hatch chain runs before anything bound in the inspector hears of it.
  if (withBrumo) {
    SimpleOpen.Invoke();
    onSimpleEggOpen.Invoke();
  } else {
    BonusOpen.Invoke();
    onBonusEggOpen.Invoke();
  }
}

void EggItem::Reflect(Vorn::Core::Base::NodeBuilder<EggItem>& t) {
  t.Name("Game.Brumo.Components.EggItem").Base<Vorn::Core::Base::CoreComponent>().Group("Brumo");
  t.Field("placeholderListHandler", &EggItem::placeholderListHandler);
  t.Field("withBrumo", &EggItem::withBrumo);
  t.Field("idx", &EggItem::idx);
  t.Field("onBonusEggOpen", &EggItem::onBonusEggOpen);
  t.Field("onSimpleEggOpen", &EggItem::onSimpleEggOpen);
  t.Output<&EggItem::BonusOpen>("BonusOpen");
  t.Output<&EggItem::SimpleOpen>("SimpleOpen");
  t.Method<&EggItem::Open>("Open");
}

}  // namespace Game::Brumo::Components
