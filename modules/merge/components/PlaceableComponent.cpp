/*
 * Keeps the item's half of the link between item and slot. Attach sets this side only, so the
 * caller must also attach the item to the slot, or the two disagree.
 */
#include "modules/merge/components/PlaceableComponent.h"

#include "engine/runtime/Guid.h"
#include "modules/merge/components/PlaceholderComponent.h"

namespace Vorn::DragMergeMatch::Components {

void PlaceableComponent::Configure() {
  guid = Engine::Guid::NewText();
  _transform.Reset(&GetTransform());
}

void PlaceableComponent::Attach(PlaceholderComponent& slot) {
  // Set before the event so that onPlaced listeners already find the new slot through Slot().
  placeholderComponent.Reset(&slot);
  onPlaced.Invoke();
}

void PlaceableComponent::Reflect(Core::Base::NodeBuilder<PlaceableComponent>& t) {
  t.Base<Core::Base::CoreComponent>().Group("DragMerge");
  t.Field("placeholderComponent", &PlaceableComponent::placeholderComponent);
  t.Field("guid", &PlaceableComponent::guid);
  t.Field("_transform", &PlaceableComponent::_transform).Private().NotStored();
  t.Field("onPlaced", &PlaceableComponent::onPlaced);
}

}  // namespace Vorn::DragMergeMatch::Components
