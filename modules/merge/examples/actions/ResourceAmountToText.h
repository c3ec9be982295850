#pragma once
// Writes a counter's amount, shortened (1.5K, 2M), into the entity's own text label: the
// coin read-out, wired to the handler's AmountChanged and Loaded.

#include "core/base/CoreAction.h"
#include "engine/ui/UiText.h"
#include "modules/resources/components/QuantitativeResourceHandler.h"

namespace Vorn::DragMergeMatch::Examples::Actions {

class ResourceAmountToText final : public Core::Base::CoreAction {
 public:
  static void Reflect(Core::Base::NodeBuilder<ResourceAmountToText>& t);

 protected:
  bool Action() override;

 private:
  Core::Base::Injected<QuantitativeResource::Components::QuantitativeResourceHandler> _quantitativeResource;
  Core::Base::Injected<Engine::Ui::UiText> _text;
};

}  // namespace Vorn::DragMergeMatch::Examples::Actions
