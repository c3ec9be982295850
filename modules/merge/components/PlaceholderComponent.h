#pragma once
// A slot of the merge board. It holds at most one item; the links between slot and item
// are kept by the callers that move items (clear the old slot, detach, attach both ways,
// then place), never by the two components themselves.

#include <cstdint>
#include <string>

#include "core/base/CoreComponent.h"
#include "core/base/Ports.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Transform.h"

namespace Vorn::DragMergeMatch::Components {

class PlaceableComponent;

class PlaceholderComponent final : public Core::Base::CoreComponent {
 public:
  // The item on the slot; empty while the slot is empty.
  Engine::Ref<PlaceableComponent> placeableAttribute;
  // Added to the slot's world position for an item placed on it.
  Engine::Vec3 placeOffset{0.0f, 0.0f, 0.0f};
  Core::Base::OutputCorePort onOverflow;
  Core::Base::OutputCorePort onPlace;
  // After every attach and every clear.
  Core::Base::OutputCorePort onPlaceholderUpdate;
  std::string guid;
  // The slot's position in the board's list; valid after the board's refresh.
  std::int32_t idx = 0;

  // The item last attached; a clear keeps it.
  PlaceableComponent* PlacedComponent() const { return _placedComponent.Get(); }
  Engine::Transform* SlotTransform() const { return _transform.Get(); }

  bool IsEmpty() const { return placeableAttribute.IsEmpty(); }
  void Attach(PlaceableComponent& item);
  void Clear();
  // Tells the graph that an item could not go on the slot; the item itself is not used.
  void Overflow(PlaceableComponent* item);

  // Where an item placed on the slot stands: its world position plus placeOffset.
  Engine::Vec3 ItemPosition() const;

  static void Reflect(Core::Base::NodeBuilder<PlaceholderComponent>& t);

 protected:
  void Configure() override;

 private:
  Engine::Ref<Engine::Transform> _transform;
  Engine::Ref<PlaceableComponent> _placedComponent;
};

}  // namespace Vorn::DragMergeMatch::Components
