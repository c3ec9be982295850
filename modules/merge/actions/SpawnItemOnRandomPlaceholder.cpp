/*
 * Picks a free slot, works out a level from the secondary counter, takes an item from the board's
 * pool and ties the three together. The slot is chosen first, so a full board takes nothing from
 * the pool.
 */
#include "modules/merge/actions/SpawnItemOnRandomPlaceholder.h"

#include <algorithm>
#include <string>

#include "engine/runtime/Log.h"
#include "modules/merge/Placement.h"
#include "modules/merge/components/MergableComponent.h"

namespace Vorn::DragMergeMatch::Actions {

bool SpawnItemOnRandomPlaceholder::Action() {
  auto& board = *_placeholderListHandler;
  auto* slot = board.GetRandomEmptyPlaceholder();
  if (!slot) {
    Overflow.Invoke();
    return false;
  }
  auto& counter = _quantitativeResource->Secondary();
  const std::int32_t levels = _dragMergeItemModelHolder->ItemList().Count();
  // The counter runs from 1 and the index from 0: amount 3 gives index 2. Zero or a negative
  // amount gives -1.
  std::int32_t k = counter.Amount() > 0 ? counter.Amount() - 1 : -1;
  // A counter outside the catalogue (hand-edited, or a catalogue cut since) still gives the
  // player the item they are owed, at the nearest level there is.
  if (levels > 0 && (k < 0 || k >= levels)) {
    // With 5 levels, amount 9 gives index 8, cut to 4 and logged as level 5; amount 0 gives -1,
    // raised to 0. An empty catalogue never gets here, since clamp needs its upper bound to be no
    // lower than 0. The counter keeps its own value.
    const std::int32_t fixed = std::clamp(k, 0, levels - 1);
    Engine::Log::Warning(counter.Name() + ": level " + std::to_string(counter.Amount()) +
                         " is outside the catalogue of " + std::to_string(levels) + " levels; spawning level " +
                         std::to_string(fixed + 1));
    k = fixed;
  }
  auto* object = board.GetOrInstantiateDragableItem();
  auto* placeable = object->GetComponent<Components::PlaceableComponent>();
  auto* mergable = object->GetComponent<Components::MergableComponent>();
  if (!placeable || !mergable) {
    Engine::Log::Error(board.Describe() + ": the item template lacks a PlaceableComponent or MergableComponent");
    // Hiding the object gives it back to the pool; the layout has not been written yet, so it
    // records no item here.
    object->SetActive(false);
    return false;
  }
  mergable->Idx = k;
  _dragMergeItemMapModelHolder->ItemMapList().SetItem(slot->idx, k);
  PlaceOn(*placeable, *slot);
  // Comes last, because the visual is built from the item's level and position, which must be set
  // by then.
  mergable->OnReinstantiate();
  return true;
}

void SpawnItemOnRandomPlaceholder::Reflect(Core::Base::NodeBuilder<SpawnItemOnRandomPlaceholder>& t) {
  t.Base<Core::Base::CoreAction>().Group("DragMerge");
  t.Field("_placeholderListHandler", &SpawnItemOnRandomPlaceholder::_placeholderListHandler).Private();
  t.Field("_dragMergeItemModelHolder", &SpawnItemOnRandomPlaceholder::_dragMergeItemModelHolder).Private();
  t.Field("_dragMergeItemMapModelHolder", &SpawnItemOnRandomPlaceholder::_dragMergeItemMapModelHolder).Private();
  t.Field("_quantitativeResource", &SpawnItemOnRandomPlaceholder::_quantitativeResource).Private();
  t.Output<&SpawnItemOnRandomPlaceholder::Overflow>("Overflow");
}

}  // namespace Vorn::DragMergeMatch::Actions
