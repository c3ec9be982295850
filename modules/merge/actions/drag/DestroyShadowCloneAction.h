#pragma once
// Removes the item's shadow clone, if one is alive, when the drag ends.

#include "core/base/CoreAction.h"
#include "modules/merge/components/DraggableComponent.h"

namespace Vorn::DragMergeMatch::Actions::Drag {

class DestroyShadowCloneAction final : public Core::Base::CoreAction {
  Core::Base::Injected<Components::DraggableComponent> _draggableComponent;

 public:
  static void Reflect(Core::Base::NodeBuilder<DestroyShadowCloneAction>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::DragMergeMatch::Actions::Drag
