#pragma once
// Moves the shop level (secondary counter) after the highest level reached (primary): the
// shop sells a few levels below the best creature, and starts over at level 1 past the
// table's end.

#include <cstdint>

#include "core/base/CoreAction.h"
#include "modules/resources/components/QuantitativeResourceHandler.h"

namespace Vorn::DragMergeMatch::Examples::Actions {

class UpdateMinimalItemLevel final : public Core::Base::CoreAction {
 public:
  // The shop level for a highest level; 1 outside 6..25.
  static std::int32_t ShopLevelFor(std::int32_t highest);

  static void Reflect(Core::Base::NodeBuilder<UpdateMinimalItemLevel>& t);

 protected:
  bool Action() override;

 private:
  Core::Base::Injected<QuantitativeResource::Components::QuantitativeResourceHandler> _quantitativeResource;
};

}  // namespace Vorn::DragMergeMatch::Examples::Actions
