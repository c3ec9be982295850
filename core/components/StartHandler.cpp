/*
 * Relays FirstFrame() to OnStart; firing once rests on the caller, as no flag here guards against
 * repeats.
 */
#include "core/components/StartHandler.h"

namespace Vorn::Core::Components {

void StartHandler::FirstFrame() {
  OnStart.Invoke();
}

void StartHandler::Reflect(Base::NodeBuilder<StartHandler>& t) {
  t.Base<Base::CoreComponent>().Group("Core/Handlers");
  t.Output<&StartHandler::OnStart>("OnStart");
}

}  // namespace Vorn::Core::Components
