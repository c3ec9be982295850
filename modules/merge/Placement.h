#pragma once
// Moving an item onto a slot, in the one order every caller uses: clear the slot it sat on,
// detach it, attach item and slot to each other, then stand it at the slot's position plus
// placeOffset.

#include "modules/merge/components/PlaceableComponent.h"
#include "modules/merge/components/PlaceholderComponent.h"

namespace Vorn::DragMergeMatch {

inline void PlaceOn(Components::PlaceableComponent& item, Components::PlaceholderComponent& slot) {
  if (auto* previous = item.Slot()) previous->Clear();
  item.Detach();
  item.Attach(slot);
  slot.Attach(item);
  item.GetTransform().SetPosition(slot.ItemPosition());
}

}  // namespace Vorn::DragMergeMatch
