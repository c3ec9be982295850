/*
 * Raises an item's level in two places, the layout entry and the item itself, from a single
 * reading of the old index so that both get the same value. The visual is not rebuilt here;
 * SpawnItem does that from the new index.
 */
#include "modules/merge/actions/merge/IncrementItem.h"

#include "engine/runtime/Log.h"
#include "modules/merge/components/PlaceholderComponent.h"

namespace Vorn::DragMergeMatch::Actions::Merge {

bool IncrementItem::Action() {
  auto& mergable = *_mergableComponent;
  const std::int32_t i = mergable.Idx;
  // With 5 levels, index 3 may rise to 4, but index 4 would become 5 and stops here with nothing
  // written. An empty catalogue stops it too.
  if (i + 1 >= _dragMergeItemModelHolder->ItemList().Count()) {
    Engine::Log::Error("Is Last Merge Item");
    return false;
  }
  // The layout mirrors items on slots; an item on none has no entry to raise.
  if (auto* slot = _placeableComponent->Slot()) _dragMergeItemMapModelHolder->ItemMapList().SetItem(slot->idx, i + 1);
  mergable.Idx = i + 1;
  return true;
}

void IncrementItem::Reflect(Core::Base::NodeBuilder<IncrementItem>& t) {
  t.Base<Core::Base::CoreAction>().Group("DragMerge");
  t.Field("_mergableComponent", &IncrementItem::_mergableComponent).Private();
  t.Field("_placeableComponent", &IncrementItem::_placeableComponent).Private();
  t.Field("_dragMergeItemModelHolder", &IncrementItem::_dragMergeItemModelHolder).Private();
  t.Field("_dragMergeItemMapModelHolder", &IncrementItem::_dragMergeItemMapModelHolder).Private();
}

}  // namespace Vorn::DragMergeMatch::Actions::Merge
