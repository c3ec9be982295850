#pragma once
// The buy button's level label: "Lvl 3" for a shop level of 3, from the handler's primary
// counter into the label its TextHolder names.

#include "core/base/CoreAction.h"
#include "modules/merge/examples/components/TextHolder.h"
#include "modules/resources/components/QuantitativeResourceHandler.h"

namespace Vorn::DragMergeMatch::Examples::Actions {

class UpdateBuyButton final : public Core::Base::CoreAction {
 public:
  static void Reflect(Core::Base::NodeBuilder<UpdateBuyButton>& t);

 protected:
  bool Action() override;

 private:
  Core::Base::Injected<QuantitativeResource::Components::QuantitativeResourceHandler> _quantitativeResource;
  Core::Base::Injected<Components::TextHolder> _textHolder;
};

}  // namespace Vorn::DragMergeMatch::Examples::Actions
