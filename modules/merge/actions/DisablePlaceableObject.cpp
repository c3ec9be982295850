/*
 * Works from the slot's side, reaching the item through the slot; unlike DisableObject, it writes
 * no level on the item.
 */
#include "modules/merge/actions/DisablePlaceableObject.h"

#include "engine/runtime/SceneObject.h"
#include "modules/merge/components/PlaceableComponent.h"

namespace Vorn::DragMergeMatch::Actions {

bool DisablePlaceableObject::Action() {
  auto& slot = *_placeholderComponent;
  if (auto* item = slot.placeableAttribute.Get()) {
    item->Detach();
    item->Owner().SetActive(false);
  }
  // Outside the check, so an empty slot is cleared as well and the action succeeds either way.
  slot.Clear();
  return true;
}

void DisablePlaceableObject::Reflect(Core::Base::NodeBuilder<DisablePlaceableObject>& t) {
  t.Base<Core::Base::CoreAction>().Group("DragMerge");
  t.Field("_placeholderComponent", &DisablePlaceableObject::_placeholderComponent).Private();
}

}  // namespace Vorn::DragMergeMatch::Actions
