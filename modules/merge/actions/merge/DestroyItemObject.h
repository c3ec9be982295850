#pragma once
// Destroys the item's current visual, if it has one.

#include "core/base/CoreAction.h"
#include "modules/merge/components/MergableComponent.h"

namespace Vorn::DragMergeMatch::Actions::Merge {

class DestroyItemObject final : public Core::Base::CoreAction {
  Core::Base::Injected<Components::MergableComponent> _mergableComponent;

 public:
  static void Reflect(Core::Base::NodeBuilder<DestroyItemObject>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::DragMergeMatch::Actions::Merge
