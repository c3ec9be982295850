/*
 * Passes BecameEnabled() straight on to OnEnabled; nothing here remembers earlier firings, so
 * re-enabling fires again.
 */
#include "core/components/EnabledHandler.h"

namespace Vorn::Core::Components {

void EnabledHandler::BecameEnabled() {
  OnEnabled.Invoke();
}

void EnabledHandler::Reflect(Base::NodeBuilder<EnabledHandler>& t) {
  t.Base<Base::CoreComponent>().Group("Core/Handlers");
  t.Output<&EnabledHandler::OnEnabled>("OnEnabled");
}

}  // namespace Vorn::Core::Components
