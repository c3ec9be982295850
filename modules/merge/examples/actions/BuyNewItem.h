#pragma once
// Pays for a new item at the shop level (secondary counter) from the coins (primary). Too
// few coins fire ResourceNotEnought and stop the chain; the next node places the item.

#include "core/base/CoreAction.h"
#include "core/base/Ports.h"
#include "modules/merge/components/DragMergeItemModelHolder.h"
#include "modules/resources/components/QuantitativeResourceHandler.h"

namespace Vorn::DragMergeMatch::Examples::Actions {

class BuyNewItem final : public Core::Base::CoreAction {
  Core::Base::Injected<QuantitativeResource::Components::QuantitativeResourceHandler> _quantitativeResource;
  Core::Base::Injected<DragMergeMatch::Components::DragMergeItemModelHolder> _dragMergeItemModelHolder;

 public:
  Core::Base::OutputCorePort ResourceNotEnought;

  static void Reflect(Core::Base::NodeBuilder<BuyNewItem>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::DragMergeMatch::Examples::Actions
