#include "modules/merge/actions/drag/PlaceOnPlaceholderAction.h"

#include "engine/runtime/Log.h"
#include "modules/merge/components/PlaceholderListHandler.h"

namespace Vorn::DragMergeMatch::Actions::Drag {

Components::PlaceholderComponent* PlaceOnPlaceholderAction::Target() const {
  const auto& draggable = *_draggableComponent;
  if (!draggable.HasPointerEvent()) return nullptr;
  auto* under = draggable.PointerEventData().currentObject.Get();
  auto* slot = under ? under->GetComponent<Components::PlaceholderComponent>() : nullptr;
  if (!slot || !slot->IsEmpty()) return nullptr;
  // An empty slot with an egg on it is taken: the egg's creature is about to land there.
  if (auto* board = slot->Owner().GetComponentInParent<Components::PlaceholderListHandler>()) {
    if (!board->IsFree(*slot)) return nullptr;
  }
  return slot;
}

bool PlaceOnPlaceholderAction::Action() {
  auto& item = *_placeableComponent;
  auto* current = item.Slot();
  if (!current) {
    // Taken off the board while the finger was still down (merged away by another
    // pointer, or cleared): there is nowhere to place or send it back to.
    Engine::Log::Error(_placeableComponent->Describe() + ": PlaceOnPlaceholderAction on an item that sits on no slot");
    return false;
  }
  auto* target = Target();
  if (!target) {
    item.GetTransform().SetPosition(current->ItemPosition());
    Revert.Invoke();
    return false;
  }
  // The layout first: an index it cannot hold throws before anything has moved.
  _dragMergeItemMapModelHolder->ItemMapList().MoveItem(current->idx, target->idx);
  current->Clear();
  item.Detach();
  item.Attach(*target);
  target->Attach(item);
  item.GetTransform().SetPosition(target->ItemPosition());
  return true;
}

void PlaceOnPlaceholderAction::Reflect(Core::Base::NodeBuilder<PlaceOnPlaceholderAction>& t) {
  t.Base<Core::Base::CoreAction>().Group("DragMerge");
  t.Field("_draggableComponent", &PlaceOnPlaceholderAction::_draggableComponent).Private();
  t.Field("_placeableComponent", &PlaceOnPlaceholderAction::_placeableComponent).Private();
  t.Field("_dragMergeItemMapModelHolder", &PlaceOnPlaceholderAction::_dragMergeItemMapModelHolder).Private();
  t.Output<&PlaceOnPlaceholderAction::Revert>("Revert");
}

}  // namespace Vorn::DragMergeMatch::Actions::Drag
