#pragma once
// The buy button's price (or, with winMoney, the level's win reward) for the level in the
// primary counter, in the short number form, into the entity's own label. A level of 0 or
// past either list throws std::out_of_range naming the list, and the label keeps its text.

#include "core/base/CoreAction.h"
#include "engine/ui/UiText.h"
#include "game/brumo/components/PlayerPrefabHolder.h"
#include "modules/merge/components/DragMergeItemModelHolder.h"
#include "modules/resources/components/QuantitativeResourceHandler.h"

namespace Vorn::DragMergeMatch::Examples::Actions {

class UpdateBuyButtonPrice final : public Core::Base::CoreAction {
  Core::Base::Injected<QuantitativeResource::Components::QuantitativeResourceHandler> _quantitativeResource;
  Core::Base::Injected<DragMergeMatch::Components::DragMergeItemModelHolder> _dragMergeItemModelHolder;
  Core::Base::Injected<::PlayerPrefabHolder> _playerPrefabHolder;
  Core::Base::Injected<Engine::Ui::UiText> _textHolder;

 public:
  bool winMoney = false;

  static void Reflect(Core::Base::NodeBuilder<UpdateBuyButtonPrice>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::DragMergeMatch::Examples::Actions
