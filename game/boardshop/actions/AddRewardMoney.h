#pragma once
// Pays the win reward of the creature level (secondary counter) into the coins (primary):
// the level-end screen's plain reward. A level of 0 or past the creature list throws
// std::out_of_range naming the list, and the chain stops with nothing paid.

#include "core/base/CoreAction.h"
#include "game/brumo/components/PlayerPrefabHolder.h"
#include "modules/resources/components/QuantitativeResourceHandler.h"

namespace Vorn::DragMergeMatch::Examples::Actions {

class AddRewardMoney final : public Core::Base::CoreAction {
 public:
  static void Reflect(Core::Base::NodeBuilder<AddRewardMoney>& t);

 protected:
  bool Action() override;

 private:
  Core::Base::Injected<QuantitativeResource::Components::QuantitativeResourceHandler> _quantitativeResource;
  Core::Base::Injected<::PlayerPrefabHolder> _playerPrefabHolder;
};

}  // namespace Vorn::DragMergeMatch::Examples::Actions
