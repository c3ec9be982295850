#pragma once
// Raises the highest level reached (primary counter) to the best item in the stored layout;
// it never falls, so selling or merging away the best item keeps the player's progress.

#include "core/base/CoreAction.h"
#include "modules/merge/components/DragMergeItemMapModelHolder.h"
#include "modules/resources/components/QuantitativeResourceHandler.h"

namespace Vorn::DragMergeMatch::Examples::Actions {

class UpdateMaximalItemLevel final : public Core::Base::CoreAction {
  Core::Base::Injected<QuantitativeResource::Components::QuantitativeResourceHandler> _quantitativeResource;
  Core::Base::Injected<DragMergeMatch::Components::DragMergeItemMapModelHolder> _dragMergeItemMapModelHolder;

 public:
  static void Reflect(Core::Base::NodeBuilder<UpdateMaximalItemLevel>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::DragMergeMatch::Examples::Actions
