#include "modules/merge/actions/merge/TryMergeItems.h"

#include "modules/merge/components/PlaceholderComponent.h"

namespace Vorn::DragMergeMatch::Actions::Merge {

Components::MergableComponent* TryMergeItems::Target() const {
  const auto& self = *_mergableComponent;
  const std::int32_t i = self.Idx;
  // An item off the board (-1) has no level to merge; the last level has none above it.
  if (i < 0 || i + 1 >= _dragMergeItemModelHolder->ItemList().Count()) return nullptr;
  const auto& draggable = *_draggableComponent;
  if (!draggable.HasPointerEvent()) return nullptr;
  auto* under = draggable.PointerEventData().currentObject.Get();
  if (!under) return nullptr;
  auto* target = under->GetComponent<Components::MergableComponent>();
  if (!target || target == &self || target->Idx != i) return nullptr;
  return target;
}

bool TryMergeItems::Action() {
  auto* target = Target();
  if (!target) return true;
  auto& placeable = *_placeableComponent;
  // An item that sits on no slot is not on the board, and merging it would add a level
  // from nothing; it goes back like any other drop.
  auto* slot = placeable.Slot();
  if (!slot) return true;
  _dragMergeItemMapModelHolder->ItemMapList().DeleteItem(slot->idx);
  slot->Clear();
  placeable.Detach();
  target->Merge();
  Merged.Invoke();
  return false;
}

void TryMergeItems::Reflect(Core::Base::NodeBuilder<TryMergeItems>& t) {
  t.Base<Core::Base::CoreAction>().Group("DragMerge");
  t.Field("_draggableComponent", &TryMergeItems::_draggableComponent).Private();
  t.Field("_placeableComponent", &TryMergeItems::_placeableComponent).Private();
  t.Field("_mergableComponent", &TryMergeItems::_mergableComponent).Private();
  t.Field("_dragMergeItemModelHolder", &TryMergeItems::_dragMergeItemModelHolder).Private();
  t.Field("_dragMergeItemMapModelHolder", &TryMergeItems::_dragMergeItemMapModelHolder).Private();
  t.Output<&TryMergeItems::Merged>("Merged");
}

}  // namespace Vorn::DragMergeMatch::Actions::Merge
