#pragma once
// The placeable side of a board item: the slot it sits on, if any.

#include <string>

#include "core/base/CoreComponent.h"
#include "engine/events/EventList.h"
#include "engine/runtime/Transform.h"

namespace Vorn::DragMergeMatch::Components {

class PlaceholderComponent;

class PlaceableComponent final : public Core::Base::CoreComponent {
 public:
  // The slot the item sits on; empty while detached.
  Engine::Ref<PlaceholderComponent> placeholderComponent;
  std::string guid;

 private:
  // Stored between guid and onPlaced, so declared there.
  Engine::Ref<Engine::Transform> _transform;

 public:
  Engine::EventList<> onPlaced;

  Engine::Transform* Transform() const { return _transform.Get(); }
  PlaceholderComponent* Slot() const { return placeholderComponent.Get(); }

  // placeholderComponent = slot, then onPlaced.
  void Attach(PlaceholderComponent& slot);
  // Both forget the slot and tell no one.
  void Detach() { placeholderComponent.Reset(); }
  void Clear() { placeholderComponent.Reset(); }

  static void Reflect(Core::Base::NodeBuilder<PlaceableComponent>& t);

 protected:
  void Configure() override;
};

}  // namespace Vorn::DragMergeMatch::Components
