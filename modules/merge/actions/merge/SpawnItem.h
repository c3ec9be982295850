#pragma once
// Builds the item's visual for its level: a copy of the catalogue entry's template under
// the item object, and the entry's shadow clone for dragging. An index outside the
// catalogue is logged and stops the chain with the visual untouched.

#include "core/base/CoreAction.h"
#include "core/components/TransformComponent.h"
#include "modules/merge/components/DragMergeItemModelHolder.h"
#include "modules/merge/components/DraggableComponent.h"
#include "modules/merge/components/MergableComponent.h"

namespace Vorn::DragMergeMatch::Actions::Merge {

class SpawnItem final : public Core::Base::CoreAction {
  Core::Base::Injected<Components::DraggableComponent> _draggableComponent;
  Core::Base::Injected<Components::MergableComponent> _mergableComponent;
  Core::Base::Injected<Core::Components::TransformComponent> _transformComponent;
  Core::Base::Injected<Components::DragMergeItemModelHolder> _dragMergeItemModelHolder;

 public:
  static void Reflect(Core::Base::NodeBuilder<SpawnItem>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::DragMergeMatch::Actions::Merge
