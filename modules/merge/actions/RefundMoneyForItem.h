#pragma once
// On a slot: pays the catalogue price of the item on it into the primary counter. An empty
// slot, or an item whose level is not in the catalogue, pays nothing and stops the chain.

#include "core/base/CoreAction.h"
#include "modules/merge/components/DragMergeItemModelHolder.h"
#include "modules/merge/components/PlaceholderComponent.h"
#include "modules/resources/components/QuantitativeResourceHandler.h"

namespace Vorn::DragMergeMatch::Actions {

class RefundMoneyForItem final : public Core::Base::CoreAction {
  Core::Base::Injected<Components::PlaceholderComponent> _placeholderComponent;
  Core::Base::Injected<Components::DragMergeItemModelHolder> _itemModelHolder;
  Core::Base::Injected<QuantitativeResource::Components::QuantitativeResourceHandler> _quantitativeResource;

 public:
  static void Reflect(Core::Base::NodeBuilder<RefundMoneyForItem>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::DragMergeMatch::Actions
