#include "core/components/EnabledHandler.h"

namespace Vorn::Core::Components {

void EnabledHandler::BecameEnabled() {
  Base::Fire(OnEnabled);
}

void EnabledHandler::Reflect(Engine::Reflection::TypeBuilder<EnabledHandler>& t) {
  t.Name("Vorn.Core.Components.EnabledHandler").Base<Base::CoreComponent>().Group("Core/Handlers");
  t.Field("OnEnabled", &EnabledHandler::OnEnabled);
}

}  // namespace Vorn::Core::Components
