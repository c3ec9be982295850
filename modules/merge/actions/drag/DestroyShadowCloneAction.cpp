#include "modules/merge/actions/drag/DestroyShadowCloneAction.h"

#include "engine/runtime/Application.h"

namespace Vorn::DragMergeMatch::Actions::Drag {

bool DestroyShadowCloneAction::Action() {
  auto& draggable = *_draggableComponent;
  if (auto* clone = draggable.ShadowClone()) {
    if (auto* app = draggable.App()) app->Destroy(*clone);
  }
  // The object goes at the end of the frame; forgetting it now makes it count as gone at
  // once, for a drag or a press that comes before then.
  draggable.SetShadowClone(nullptr);
  return true;
}

void DestroyShadowCloneAction::Reflect(Core::Base::NodeBuilder<DestroyShadowCloneAction>& t) {
  t.Base<Core::Base::CoreAction>().Group("DragMerge");
  t.Field("_draggableComponent", &DestroyShadowCloneAction::_draggableComponent).Private();
}

}  // namespace Vorn::DragMergeMatch::Actions::Drag
