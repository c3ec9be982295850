#pragma once
// Names the text label that a read-out action of its entity writes, when the label sits on
// another object than the entity (the buy button's level and price, an item's production).

#include "core/base/CoreComponent.h"
#include "engine/runtime/Object.h"
#include "engine/ui/UiText.h"

namespace Vorn::DragMergeMatch::Examples::Components {

class TextHolder final : public Core::Base::CoreComponent {
 public:
  Engine::Ref<Engine::Ui::UiText> textComponent;

  // The label, or ConfigurationError "textComponent is not set".
  Engine::Ui::UiText& Text() const;

  static void Reflect(Core::Base::NodeBuilder<TextHolder>& t);
};

}  // namespace Vorn::DragMergeMatch::Examples::Components
