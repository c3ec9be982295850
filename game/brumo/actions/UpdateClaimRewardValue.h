#pragma once
// The claim label of the reward screen: trunc(F R) in short form for the needle, the
// entity's own object. Run while the needle moves, so the label shows the current offer.
// R is the reward of the creature level in the handler's primary counter (the coins are its
// secondary one); a level the list has no entry for throws std::out_of_range, paying nothing.

#include "core/base/CoreAction.h"
#include "engine/runtime/Transform.h"
#include "game/brumo/actions/RewardHolders.h"

namespace Game::Brumo::Actions {

class UpdateClaimRewardValue final : public Vorn::Core::Base::CoreAction {
  Vorn::Core::Base::Injected<QuantitativeResourceHandler> _quantitativeResource;
  Vorn::Core::Base::Injected<TextHolder> _textHolder;
  Vorn::Core::Base::Injected<::PlayerPrefabHolder> _playerPrefabHolder;
  Vorn::Core::Base::Injected<Vorn::Engine::Transform> _transform;

 public:
  static void Reflect(Vorn::Core::Base::NodeBuilder<UpdateClaimRewardValue>& t);

 protected:
  bool Action() override;
};

}  // namespace Game::Brumo::Actions
