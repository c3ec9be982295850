/*
 * Asks the injected list handler for a free slot and fires HasEmpty before the chain goes on; on a
 * full board HasEmpty stays silent.
 */
#include "modules/merge/actions/CheckEmptyPlaceholder.h"

namespace Vorn::DragMergeMatch::Actions {

bool CheckEmptyPlaceholder::Action() {
  if (_placeholderListHandler->HasEmptyPlaceholder()) HasEmpty.Invoke();
  return true;
}

void CheckEmptyPlaceholder::Reflect(Core::Base::NodeBuilder<CheckEmptyPlaceholder>& t) {
  t.Base<Core::Base::CoreAction>().Group("DragMerge");
  t.Field("_placeholderListHandler", &CheckEmptyPlaceholder::_placeholderListHandler).Private();
  t.Output<&CheckEmptyPlaceholder::HasEmpty>("HasEmpty");
}

}  // namespace Vorn::DragMergeMatch::Actions
