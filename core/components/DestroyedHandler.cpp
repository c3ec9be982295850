#include "core/components/DestroyedHandler.h"

namespace Vorn::Core::Components {

void DestroyedHandler::Destroyed() {
  Base::Fire(OnDestroyed);
}

void DestroyedHandler::Reflect(Engine::Reflection::TypeBuilder<DestroyedHandler>& t) {
  t.Name("Vorn.Core.Components.DestroyedHandler").Base<Base::CoreComponent>().Group("Core/Handlers");
  t.Field("OnDestroyed", &DestroyedHandler::OnDestroyed);
}

}  // namespace Vorn::Core::Components
