#pragma once
// Pays the plain reward R into the coins.
// R is the reward of the creature level in the handler's primary counter (the coins are its
// secondary one); a level the list has no entry for throws std::out_of_range, paying nothing.

#include "core/base/CoreAction.h"
#include "game/brumo/actions/RewardHolders.h"

namespace Game::Brumo::Actions {

class ApplyWinReward final : public Vorn::Core::Base::CoreAction {
  Vorn::Core::Base::Injected<QuantitativeResourceHandler> _quantitativeResource;
  Vorn::Core::Base::Injected<::PlayerPrefabHolder> _playerPrefabHolder;

 public:
  static void Reflect(Vorn::Core::Base::NodeBuilder<ApplyWinReward>& t);

 protected:
  bool Action() override;
};

}  // namespace Game::Brumo::Actions
