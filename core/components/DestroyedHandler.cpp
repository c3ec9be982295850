/*
 * Forwards the Destroying() callback to the OnDestroyed port, which Reflect() declares as an
 * output under that name.
 */
#include "core/components/DestroyedHandler.h"

namespace Vorn::Core::Components {

void DestroyedHandler::Destroying() {
  OnDestroyed.Invoke();
}

void DestroyedHandler::Reflect(Base::NodeBuilder<DestroyedHandler>& t) {
  t.Base<Base::CoreComponent>().Group("Core/Handlers");
  t.Output<&DestroyedHandler::OnDestroyed>("OnDestroyed");
}

}  // namespace Vorn::Core::Components
