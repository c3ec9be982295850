/*
 * Writes an item's one-based level into its label, taking both index and label from the same
 * MergableComponent.
 */
#include "modules/merge/actions/merge/UpdateItemLevelText.h"

#include <string>

namespace Vorn::DragMergeMatch::Actions::Merge {

bool UpdateItemLevelText::Action() {
  auto& mergable = *_mergableComponent;
  // Widened before the + 1 so that the largest index cannot overflow; Idx 0 shows "1".
  if (auto* text = mergable.LevelText.Get()) text->SetText(std::to_string(static_cast<std::int64_t>(mergable.Idx) + 1));
  return true;
}

void UpdateItemLevelText::Reflect(Core::Base::NodeBuilder<UpdateItemLevelText>& t) {
  t.Base<Core::Base::CoreAction>().Group("DragMerge");
  t.Field("_mergableComponent", &UpdateItemLevelText::_mergableComponent).Private();
}

}  // namespace Vorn::DragMergeMatch::Actions::Merge
