/*
 * Uses the secondary counter as a level to find a creature and adds that creature's win reward to
 * the primary counter.
 */
#include "game/boardshop/actions/AddRewardMoney.h"

namespace Vorn::DragMergeMatch::Examples::Actions {

bool AddRewardMoney::Action() {
  auto& handler = *_quantitativeResource;
  // The lookup precedes the payment, so when AtLevel throws, the primary counter has not been
  // touched.
  const auto creature = _playerPrefabHolder->List().AtLevel(handler.Secondary().Amount());
  // The creature list's own check keeps rewards non-negative, and AddAmount saturates.
  handler.Primary().AddAmount(creature->WinRewardAmount());
  return true;
}

void AddRewardMoney::Reflect(Core::Base::NodeBuilder<AddRewardMoney>& t) {
  t.Base<Core::Base::CoreAction>().Group("DragMerge/Examples");
  t.Field("_quantitativeResource", &AddRewardMoney::_quantitativeResource).Private();
  t.Field("_playerPrefabHolder", &AddRewardMoney::_playerPrefabHolder).Private();
}

}  // namespace Vorn::DragMergeMatch::Examples::Actions
