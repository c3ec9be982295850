#include "core/components/DisabledHandler.h"

namespace Vorn::Core::Components {

void DisabledHandler::BecameDisabled() {
  Base::Fire(OnDisabled);
}

void DisabledHandler::Reflect(Engine::Reflection::TypeBuilder<DisabledHandler>& t) {
  t.Name("Vorn.Core.Components.DisabledHandler").Base<Base::CoreComponent>().Group("Core/Handlers");
  t.Field("OnDisabled", &DisabledHandler::OnDisabled);
}

}  // namespace Vorn::Core::Components
