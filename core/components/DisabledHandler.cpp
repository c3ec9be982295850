/*
 * Passes BecameDisabled() straight on to OnDisabled, with no state of its own to filter repeated
 * calls.
 */
#include "core/components/DisabledHandler.h"

namespace Vorn::Core::Components {

void DisabledHandler::BecameDisabled() {
  OnDisabled.Invoke();
}

void DisabledHandler::Reflect(Base::NodeBuilder<DisabledHandler>& t) {
  t.Base<Base::CoreComponent>().Group("Core/Handlers");
  t.Output<&DisabledHandler::OnDisabled>("OnDisabled");
}

}  // namespace Vorn::Core::Components
