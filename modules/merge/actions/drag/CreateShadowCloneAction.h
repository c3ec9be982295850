#pragma once
// Makes the stand-in that follows the finger while the item stays on its slot: a copy of
// the item's shadowClonePrefab beside the item, offset by shadowCloneOffset. A clone still
// alive from an earlier drag (a second pointer, a lost release) is removed first, so no
// stray clone stays on the board.

#include "core/base/CoreAction.h"
#include "modules/merge/components/DraggableComponent.h"

namespace Vorn::DragMergeMatch::Actions::Drag {

class CreateShadowCloneAction final : public Core::Base::CoreAction {
  Core::Base::Injected<Components::DraggableComponent> _draggable;

 public:
  static void Reflect(Core::Base::NodeBuilder<CreateShadowCloneAction>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::DragMergeMatch::Actions::Drag
