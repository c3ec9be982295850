#pragma once
// Takes a hatched egg off the premium-egg record, so that its placeholder is free again and
// the egg does not come back on the next launch. The egg's graph destroys the object after.

#include "core/base/CoreAction.h"
#include "core/base/Injected.h"
#include "game/brumo/components/EggItem.h"
#include "game/brumo/components/PremialEggModelHolder.h"

namespace Game::Brumo::Actions {

class RemoveEgg final : public Vorn::Core::Base::CoreAction {
 private:
  Vorn::Core::Base::Injected<Components::PremialEggModelHolder> _premialEggModelHolder;
  Vorn::Core::Base::Injected<Components::EggItem> _eggItem;

 public:
  static void Reflect(Vorn::Core::Base::NodeBuilder<RemoveEgg>& t);

 protected:
  bool Action() override;
};

}  // namespace Game::Brumo::Actions
