#pragma once
// Sets the item's level from a counter (counted from 1) plus offset; the layout is not
// touched.

#include <cstdint>

#include "core/base/CoreAction.h"
#include "modules/merge/components/MergableComponent.h"
#include "modules/resources/components/QuantitativeResourceHandler.h"

namespace Vorn::DragMergeMatch::Actions {

class ForceSetItemIndexFromResourceModel final : public Core::Base::CoreAction {
  Core::Base::Injected<Components::MergableComponent> _mergableComponent;
  Core::Base::Injected<QuantitativeResource::Components::QuantitativeResourceHandler> _quantitativeResource;

 public:
  std::int32_t offset = 0;

  static void Reflect(Core::Base::NodeBuilder<ForceSetItemIndexFromResourceModel>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::DragMergeMatch::Actions
