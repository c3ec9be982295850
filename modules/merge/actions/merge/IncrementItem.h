#pragma once
// On the target item, after its Merged: raises its level by one, in the item and in the
// layout entry of its slot. At the last level it logs "Is Last Merge Item" and stops.

#include "core/base/CoreAction.h"
#include "modules/merge/components/DragMergeItemMapModelHolder.h"
#include "modules/merge/components/DragMergeItemModelHolder.h"
#include "modules/merge/components/MergableComponent.h"
#include "modules/merge/components/PlaceableComponent.h"

namespace Vorn::DragMergeMatch::Actions::Merge {

class IncrementItem final : public Core::Base::CoreAction {
  Core::Base::Injected<Components::MergableComponent> _mergableComponent;
  Core::Base::Injected<Components::PlaceableComponent> _placeableComponent;
  Core::Base::Injected<Components::DragMergeItemModelHolder> _dragMergeItemModelHolder;
  Core::Base::Injected<Components::DragMergeItemMapModelHolder> _dragMergeItemMapModelHolder;

 public:
  static void Reflect(Core::Base::NodeBuilder<IncrementItem>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::DragMergeMatch::Actions::Merge
