/*
 * Prices the item on a slot by looking its level up in the catalogue and adds that price to the
 * primary counter. Slot and item are only read, so this has to run before an action that empties
 * the slot, or there is nothing left to price.
 */
#include "modules/merge/actions/RefundMoneyForItem.h"

#include <string>

#include "engine/runtime/Log.h"
#include "modules/merge/components/MergableComponent.h"
#include "modules/merge/components/PlaceableComponent.h"

namespace Vorn::DragMergeMatch::Actions {

bool RefundMoneyForItem::Action() {
  auto* item = _placeholderComponent->placeableAttribute.Get();
  if (!item) return false;
  auto* mergable = item->GetComponent<Components::MergableComponent>();
  if (!mergable) return false;
  const auto& catalogue = _itemModelHolder->ItemList();
  // The lookup gives null for an index with no entry, which covers an item still marked -1.
  const auto* entry = catalogue.At(mergable->Idx);
  if (!entry) {
    Engine::Log::Warning(catalogue.Name() + ": no level " + std::to_string(mergable->Idx) + " to refund");
    return false;
  }
  // Reached only when slot, item and entry were all found, so a failed refund leaves the counter
  // unchanged.
  _quantitativeResource->Primary().AddAmount(entry->Price());
  Engine::Log::Info("Refunded " + std::to_string(entry->Price()));
  return true;
}

void RefundMoneyForItem::Reflect(Core::Base::NodeBuilder<RefundMoneyForItem>& t) {
  t.Base<Core::Base::CoreAction>().Group("DragMerge");
  t.Field("_placeholderComponent", &RefundMoneyForItem::_placeholderComponent).Private();
  t.Field("_itemModelHolder", &RefundMoneyForItem::_itemModelHolder).Private();
  t.Field("_quantitativeResource", &RefundMoneyForItem::_quantitativeResource).Private();
}

}  // namespace Vorn::DragMergeMatch::Actions
