#pragma once
// On the dragged item, at release: merges it into the equal item under the pointer. The
// dragged item leaves the board (its slot and layout entry are emptied) and the target is
// told through Merge; the level-up is the target's own graph. Returns false after a merge,
// so the chain that places or sends back the item runs only when nothing merged.

#include "core/base/CoreAction.h"
#include "modules/merge/components/DragMergeItemMapModelHolder.h"
#include "modules/merge/components/DragMergeItemModelHolder.h"
#include "modules/merge/components/DraggableComponent.h"
#include "modules/merge/components/MergableComponent.h"
#include "modules/merge/components/PlaceableComponent.h"

namespace Vorn::DragMergeMatch::Actions::Merge {

class TryMergeItems final : public Core::Base::CoreAction {
  Core::Base::Injected<Components::DraggableComponent> _draggableComponent;
  Core::Base::Injected<Components::PlaceableComponent> _placeableComponent;
  Core::Base::Injected<Components::MergableComponent> _mergableComponent;
  Core::Base::Injected<Components::DragMergeItemModelHolder> _dragMergeItemModelHolder;
  Core::Base::Injected<Components::DragMergeItemMapModelHolder> _dragMergeItemMapModelHolder;

 public:
  Core::Base::OutputCorePort Merged;

  static void Reflect(Core::Base::NodeBuilder<TryMergeItems>& t);

 protected:
  bool Action() override;

 private:
  // The item under the pointer that the dragged one may merge into, or null.
  Components::MergableComponent* Target() const;
};

}  // namespace Vorn::DragMergeMatch::Actions::Merge
