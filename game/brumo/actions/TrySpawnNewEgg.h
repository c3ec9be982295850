#pragma once
// Puts a new egg on a random free placeholder of the board and records it in the
// premium-egg asset. A regular egg uses up one of the eggs the player may still receive
// and is not spawned when none is left; a bonus egg is always offered while there is room.

#include "core/base/CoreAction.h"
#include "core/base/Injected.h"
#include "game/brumo/components/EggPrefab.h"
#include "game/brumo/components/PremialEggModelHolder.h"
#include "modules/merge/components/PlaceholderListHandler.h"

namespace Game::Brumo::Actions {

class TrySpawnNewEgg final : public Vorn::Core::Base::CoreAction {
 private:
  Vorn::Core::Base::Injected<Vorn::DragMergeMatch::Components::PlaceholderListHandler> _placeholderListHandler;
  Vorn::Core::Base::Injected<Components::PremialEggModelHolder> _premialEggModelHolder;
  Vorn::Core::Base::Injected<Components::EggPrefab> _eggPrefab;

 public:
  bool bonusEgg = false;

  static void Reflect(Vorn::Core::Base::NodeBuilder<TrySpawnNewEgg>& t);

 protected:
  // True whether or not an egg was spawned: a full board is not a failure of the chain.
  bool Action() override;
};

}  // namespace Game::Brumo::Actions
