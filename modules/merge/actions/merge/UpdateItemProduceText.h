#pragma once
// An item's production label: "+" and three seconds' worth of its level's production, in
// the short number form.

#include "core/base/CoreAction.h"
#include "modules/merge/components/DragMergeItemModelHolder.h"
#include "modules/merge/components/MergableComponent.h"
#include "modules/merge/examples/components/TextHolder.h"

namespace Vorn::DragMergeMatch::Actions::Merge {

class UpdateItemProduceText final : public Core::Base::CoreAction {
  Core::Base::Injected<Examples::Components::TextHolder> _textHolder;
  Core::Base::Injected<Components::MergableComponent> _mergableComponent;
  Core::Base::Injected<Components::DragMergeItemModelHolder> _dragMergeItemModelHolder;

 public:
  static void Reflect(Core::Base::NodeBuilder<UpdateItemProduceText>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::DragMergeMatch::Actions::Merge
