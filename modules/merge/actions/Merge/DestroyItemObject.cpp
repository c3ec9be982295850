/*
 * Destroys the visual an item points to through the visual's own application, and succeeds whether
 * or not there was one to destroy.
 */
#include "modules/merge/actions/Merge/DestroyItemObject.h"

#include "engine/runtime/Application.h"

namespace Vorn::DragMergeMatch::Actions::Merge {

bool DestroyItemObject::Action() {
  auto& mergable = *_mergableComponent;
  if (auto* visual = mergable.ItemObject.Get()) {
    // A visual that reports no application is left as it is.
    if (auto* app = visual->App()) app->Destroy(*visual);
  }
  return true;
}

void DestroyItemObject::Reflect(Core::Base::NodeBuilder<DestroyItemObject>& t) {
  t.Name("Vorn.DragMergeMatch.Actions.Merge.DestroyItemObject").Base<Core::Base::CoreAction>().Group("DragMerge");
  t.Field("_mergableComponent", &DestroyItemObject::_mergableComponent).Private();
}

}  // namespace Vorn::DragMergeMatch::Actions::Merge
