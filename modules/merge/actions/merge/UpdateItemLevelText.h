#pragma once
// The item's label shows its level, Idx + 1. An item without a label is left as it is.

#include "core/base/CoreAction.h"
#include "modules/merge/components/MergableComponent.h"

namespace Vorn::DragMergeMatch::Actions::Merge {

class UpdateItemLevelText final : public Core::Base::CoreAction {
  Core::Base::Injected<Components::MergableComponent> _mergableComponent;

 public:
  static void Reflect(Core::Base::NodeBuilder<UpdateItemLevelText>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::DragMergeMatch::Actions::Merge
