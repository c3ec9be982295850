/*
 * Resolves the configured label on each call and throws when there is none, so an action can write
 * to the returned reference without testing for null.
 */
#include "modules/merge/examples/components/TextHolder.h"

#include "engine/runtime/Errors.h"

namespace Vorn::DragMergeMatch::Examples::Components {

Engine::Ui::UiText& TextHolder::Text() const {
  if (auto* text = textComponent.Get()) return *text;
  throw Engine::ConfigurationError("textComponent is not set");
}

void TextHolder::Reflect(Core::Base::NodeBuilder<TextHolder>& t) {
  t.Base<Core::Base::CoreComponent>().Group("DragMerge/Examples");
  t.Field("textComponent", &TextHolder::textComponent);
}

}  // namespace Vorn::DragMergeMatch::Examples::Components
