/*
 * Looks up the price of the shop's current level, compares it with the coins and either takes the
 * price or fires the output port and returns false. The lookup runs before anything changes, so a
 * level outside the catalogue throws with the coins untouched.
 */
#include "modules/merge/examples/actions/BuyNewItem.h"

#include "modules/merge/examples/CatalogueEntry.h"

namespace Vorn::DragMergeMatch::Examples::Actions {

bool BuyNewItem::Action() {
  auto& handler = *_quantitativeResource;
  auto& coins = handler.Primary();
  const std::int32_t price =
      CatalogueEntry(_dragMergeItemModelHolder->ItemList(), handler.Secondary().Amount()).Price();
  // Coins equal to the price are enough: 100 coins at price 100 leave 0.
  if (coins.Amount() < price) {
    ResourceNotEnought.Invoke();
    return false;
  }
  // The catalogue's check keeps prices non-negative, so a purchase never adds coins.
  coins.SetAmount(coins.Amount() - price);
  return true;
}

void BuyNewItem::Reflect(Core::Base::NodeBuilder<BuyNewItem>& t) {
  t.Base<Core::Base::CoreAction>().Group("DragMerge/Examples");
  t.Field("_quantitativeResource", &BuyNewItem::_quantitativeResource).Private();
  t.Field("_dragMergeItemModelHolder", &BuyNewItem::_dragMergeItemModelHolder).Private();
  t.Output<&BuyNewItem::ResourceNotEnought>("ResourceNotEnought");
}

}  // namespace Vorn::DragMergeMatch::Examples::Actions
