#pragma once
// Pays the dial's extra, trunc((F - 1) R), for the needle the SceneObjectHolder names;
// chained after ApplyWinReward when the advert's reward is granted, so the player has
// trunc(F R) in all.
// R is the reward of the creature level in the handler's primary counter (the coins are its
// secondary one); a level the list has no entry for throws std::out_of_range, paying nothing.

#include "core/base/CoreAction.h"
#include "game/brumo/actions/RewardHolders.h"

namespace Game::Brumo::Actions {

class ApplyWinRewardMultiplied final : public Vorn::Core::Base::CoreAction {
  Vorn::Core::Base::Injected<QuantitativeResourceHandler> _quantitativeResource;
  Vorn::Core::Base::Injected<SceneObjectHolder> _sceneObjectHolder;
  Vorn::Core::Base::Injected<::PlayerPrefabHolder> _playerPrefabHolder;

 public:
  static void Reflect(Vorn::Core::Base::NodeBuilder<ApplyWinRewardMultiplied>& t);

 protected:
  bool Action() override;
};

}  // namespace Game::Brumo::Actions
