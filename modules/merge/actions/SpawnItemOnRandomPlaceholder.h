#pragma once
// On the board: puts a pooled item of the level the secondary counter names (counted from
// 1) on a random free slot and records it in the layout. On a full board it fires Overflow
// and stops the chain.

#include "core/base/CoreAction.h"
#include "modules/merge/components/DragMergeItemMapModelHolder.h"
#include "modules/merge/components/DragMergeItemModelHolder.h"
#include "modules/merge/components/PlaceholderListHandler.h"
#include "modules/resources/components/QuantitativeResourceHandler.h"

namespace Vorn::DragMergeMatch::Actions {

class SpawnItemOnRandomPlaceholder final : public Core::Base::CoreAction {
  Core::Base::Injected<Components::PlaceholderListHandler> _placeholderListHandler;
  Core::Base::Injected<Components::DragMergeItemModelHolder> _dragMergeItemModelHolder;
  Core::Base::Injected<Components::DragMergeItemMapModelHolder> _dragMergeItemMapModelHolder;
  Core::Base::Injected<QuantitativeResource::Components::QuantitativeResourceHandler> _quantitativeResource;

 public:
  Core::Base::OutputCorePort Overflow;

  static void Reflect(Core::Base::NodeBuilder<SpawnItemOnRandomPlaceholder>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::DragMergeMatch::Actions
