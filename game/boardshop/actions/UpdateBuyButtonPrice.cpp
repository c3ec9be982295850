/*
 * Turns the level into one number, taken from the creature list or the item catalogue, and shows
 * it in short form on the label.
 */
#include "game/boardshop/actions/UpdateBuyButtonPrice.h"

#include "modules/merge/examples/CatalogueEntry.h"
#include "modules/merge/examples/utils/ShortValueConverter.h"

namespace Vorn::DragMergeMatch::Examples::Actions {

bool UpdateBuyButtonPrice::Action() {
  // Here the primary counter holds the level; AddRewardMoney reads its level from the secondary
  // one and pays into the primary.
  const std::int32_t level = _quantitativeResource->Primary().Amount();
  // Both lists must reach the level, whichever number is shown.
  const auto creature = _playerPrefabHolder->List().AtLevel(level);
  const auto& entry = CatalogueEntry(_dragMergeItemModelHolder->ItemList(), level);
  const std::int32_t shown = winMoney ? creature->WinRewardAmount() : entry.Price();
  // The text is set last, after both lookups, so a throw from either leaves the label as it was.
  _textHolder->SetText(Utils::ShortValueConverter::Convert(shown));
  return true;
}

void UpdateBuyButtonPrice::Reflect(Core::Base::NodeBuilder<UpdateBuyButtonPrice>& t) {
  t.Base<Core::Base::CoreAction>().Group("DragMerge/Examples");
  t.Field("_quantitativeResource", &UpdateBuyButtonPrice::_quantitativeResource).Private();
  t.Field("_dragMergeItemModelHolder", &UpdateBuyButtonPrice::_dragMergeItemModelHolder).Private();
  t.Field("_playerPrefabHolder", &UpdateBuyButtonPrice::_playerPrefabHolder).Private();
  t.Field("_textHolder", &UpdateBuyButtonPrice::_textHolder).Private();
  t.Parameter("winMoney", &UpdateBuyButtonPrice::winMoney);
}

}  // namespace Vorn::DragMergeMatch::Examples::Actions
