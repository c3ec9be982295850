/*
 * Keeps the slot's half of the link and announces its changes through ports. Attach replaces the
 * current reference without checking IsEmpty() or telling the former item, so callers have to pick
 * a free slot first.
 */
#include "modules/merge/components/PlaceholderComponent.h"

#include "engine/runtime/Guid.h"
#include "modules/merge/components/PlaceableComponent.h"

namespace Vorn::DragMergeMatch::Components {

void PlaceholderComponent::Configure() {
  guid = Engine::Guid::NewText();
  _transform.Reset(&GetTransform());
}

void PlaceholderComponent::Attach(PlaceableComponent& item) {
  placeableAttribute.Reset(&item);
  _placedComponent.Reset(&item);
  onPlace.Invoke();
  onPlaceholderUpdate.Invoke();
}

void PlaceholderComponent::Clear() {
  // Emptied before the port fires, so a chain on onPlaceholderUpdate that asks IsEmpty() gets
  // true.
  placeableAttribute.Reset();
  onPlaceholderUpdate.Invoke();
}

void PlaceholderComponent::Overflow(PlaceableComponent* /*item*/) {
  onOverflow.Invoke();
}

Engine::Vec3 PlaceholderComponent::ItemPosition() const {
  // The offset is added along world axes, so the slot's rotation does not turn it: a slot at (2,
  // 0, 0) with placeOffset (0, 1, 0) gives (2, 1, 0).
  return GetTransform().Position() + placeOffset;
}

void PlaceholderComponent::Reflect(Core::Base::NodeBuilder<PlaceholderComponent>& t) {
  t.Base<Core::Base::CoreComponent>().Group("DragMerge");
  t.Field("placeableAttribute", &PlaceholderComponent::placeableAttribute);
  t.Field("placeOffset", &PlaceholderComponent::placeOffset);
  t.Output<&PlaceholderComponent::onOverflow>("onOverflow");
  t.Output<&PlaceholderComponent::onPlace>("onPlace");
  t.Output<&PlaceholderComponent::onPlaceholderUpdate>("onPlaceholderUpdate");
  t.Field("guid", &PlaceholderComponent::guid);
  t.Field("idx", &PlaceholderComponent::idx).AtLeast(0);
  t.Field("_transform", &PlaceholderComponent::_transform).Private().NotStored();
  t.Internal(&PlaceholderComponent::_placedComponent);
}

}  // namespace Vorn::DragMergeMatch::Components
