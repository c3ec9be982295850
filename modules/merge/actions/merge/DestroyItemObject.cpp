/*
 * Removes an item's visual while leaving its level and slot alone; an item without a visual counts
 * as success.
 */
#include "modules/merge/actions/merge/DestroyItemObject.h"

#include "engine/runtime/Application.h"

namespace Vorn::DragMergeMatch::Actions::Merge {

bool DestroyItemObject::Action() {
  auto& mergable = *_mergableComponent;
  if (auto* visual = mergable.ItemObject.Get()) {
    // The handle in ItemObject is not reset here, whereas SpawnItem resets it before building the
    // next visual.
    if (auto* app = visual->App()) app->Destroy(*visual);
  }
  return true;
}

void DestroyItemObject::Reflect(Core::Base::NodeBuilder<DestroyItemObject>& t) {
  t.Base<Core::Base::CoreAction>().Group("DragMerge");
  t.Field("_mergableComponent", &DestroyItemObject::_mergableComponent).Private();
}

}  // namespace Vorn::DragMergeMatch::Actions::Merge
