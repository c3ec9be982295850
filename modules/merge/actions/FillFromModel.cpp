#include "modules/merge/actions/FillFromModel.h"

#include <string>

#include "engine/runtime/Log.h"
#include "modules/merge/Placement.h"
#include "modules/merge/components/MergableComponent.h"

namespace Vorn::DragMergeMatch::Actions {

bool FillFromModel::Action() {
  auto& board = *_placeholderListHandler;
  auto& layout = _dragMergeItemMapModelHolder->ItemMapList();
  // Comes before the loop, so the entries read below have already been fitted to the slot and
  // catalogue counts.
  layout.Repair(board.Count(), _dragMergeItemModelHolder->ItemList().Count());
  for (std::int32_t idx = 0; idx < board.Count(); ++idx) {
    if (!layout.HasItem(idx)) continue;
    auto& slot = board.At(idx);
    // A second load on a board already filled would stack a second item on the slot and
    // leave the first one orphaned on screen: a duplicated item. The slot keeps what it has.
    if (!slot.IsEmpty()) {
      Engine::Log::Warning(layout.Name() + ": slot " + std::to_string(idx) +
                           " already holds an item; the board is not filled twice");
      continue;
    }
    auto* object = board.GetOrInstantiateDragableItem();
    auto* placeable = object->GetComponent<Components::PlaceableComponent>();
    auto* mergable = object->GetComponent<Components::MergableComponent>();
    if (!placeable || !mergable) {
      Engine::Log::Error(board.Describe() + ": the item template lacks a PlaceableComponent or MergableComponent");
      object->SetActive(false);
      // The same template would fail for each later slot, so filling stops. The object just taken
      // is hidden again, and the chain still goes on.
      return true;
    }
    // Set before OnReinstantiate, so the item's graph finds the right level when it builds the
    // visual.
    mergable->Idx = layout.GetItem(idx);
    PlaceOn(*placeable, slot);
    mergable->OnReinstantiate();
  }
  return true;
}

void FillFromModel::Reflect(Core::Base::NodeBuilder<FillFromModel>& t) {
  t.Base<Core::Base::CoreAction>().Group("DragMerge");
  t.Field("_placeholderListHandler", &FillFromModel::_placeholderListHandler).Private();
  t.Field("_dragMergeItemModelHolder", &FillFromModel::_dragMergeItemModelHolder).Private();
  t.Field("_dragMergeItemMapModelHolder", &FillFromModel::_dragMergeItemMapModelHolder).Private();
}

}  // namespace Vorn::DragMergeMatch::Actions
