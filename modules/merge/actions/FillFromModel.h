#pragma once
// On the board, once the stored layout has loaded: puts a pooled item on every slot that
// the layout says holds one, at the stored level, and lets each item's graph build its
// visual (Reinstantiate). The layout is first put right for the board and the catalogue
// (missing entries, levels outside the catalogue; see DragMergeMapItemScriptableList).

#include "core/base/CoreAction.h"
#include "modules/merge/components/DragMergeItemMapModelHolder.h"
#include "modules/merge/components/DragMergeItemModelHolder.h"
#include "modules/merge/components/PlaceholderListHandler.h"

namespace Vorn::DragMergeMatch::Actions {

class FillFromModel final : public Core::Base::CoreAction {
  Core::Base::Injected<Components::PlaceholderListHandler> _placeholderListHandler;
  Core::Base::Injected<Components::DragMergeItemModelHolder> _dragMergeItemModelHolder;
  Core::Base::Injected<Components::DragMergeItemMapModelHolder> _dragMergeItemMapModelHolder;

 public:
  static void Reflect(Core::Base::NodeBuilder<FillFromModel>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::DragMergeMatch::Actions
