/*
 * Works from the item's side: it breaks the link between item and slot at both ends, then marks
 * the item as off the board.
 */
#include "modules/merge/actions/DisableObject.h"

#include "engine/runtime/SceneObject.h"
#include "modules/merge/components/PlaceholderComponent.h"

namespace Vorn::DragMergeMatch::Actions {

bool DisableObject::Action() {
  auto& item = *_placeableComponent;
  // The slot is reached through the item, so this comes before Detach. An item on no slot skips it
  // and still gets the reset below.
  if (auto* slot = item.Slot()) slot->Clear();
  item.Detach();
  _mergableComponent->Idx = Components::MergableComponent::OffBoard;
  if (disable) _transformComponent->Owner().SetActive(false);
  return true;
}

void DisableObject::Reflect(Core::Base::NodeBuilder<DisableObject>& t) {
  t.Base<Core::Base::CoreAction>().Group("DragMerge");
  t.Field("_transformComponent", &DisableObject::_transformComponent).Private();
  t.Field("_placeableComponent", &DisableObject::_placeableComponent).Private();
  t.Field("_mergableComponent", &DisableObject::_mergableComponent).Private();
  t.Parameter("disable", &DisableObject::disable);
}

}  // namespace Vorn::DragMergeMatch::Actions
