#pragma once
// Drops a released item: onto the free slot under the finger (recording the move in the
// stored layout), or back onto its own slot, firing Revert. A slot counts as free as the
// board counts it, so a slot that an egg is filling sends the item back instead of putting
// two things on one slot.

#include "core/base/CoreAction.h"
#include "core/base/Ports.h"
#include "modules/merge/components/DragMergeItemMapModelHolder.h"
#include "modules/merge/components/DraggableComponent.h"
#include "modules/merge/components/PlaceableComponent.h"
#include "modules/merge/components/PlaceholderComponent.h"

namespace Vorn::DragMergeMatch::Actions::Drag {

class PlaceOnPlaceholderAction final : public Core::Base::CoreAction {
  Core::Base::Injected<Components::DraggableComponent> _draggableComponent;
  Core::Base::Injected<Components::PlaceableComponent> _placeableComponent;
  Core::Base::Injected<Components::DragMergeItemMapModelHolder> _dragMergeItemMapModelHolder;

 public:
  Core::Base::OutputCorePort Revert;

  static void Reflect(Core::Base::NodeBuilder<PlaceOnPlaceholderAction>& t);

 protected:
  bool Action() override;

 private:
  // The slot under the pointer when it can take the item, else null.
  Components::PlaceholderComponent* Target() const;
};

}  // namespace Vorn::DragMergeMatch::Actions::Drag
