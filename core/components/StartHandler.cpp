#include "core/components/StartHandler.h"

namespace Vorn::Core::Components {

void StartHandler::FirstFrame() {
  Base::Fire(OnStart);
}

void StartHandler::Reflect(Engine::Reflection::TypeBuilder<StartHandler>& t) {
  t.Name("Vorn.Core.Components.StartHandler").Base<Base::CoreComponent>().Group("Core/Handlers");
  t.Field("OnStart", &StartHandler::OnStart);
}

}  // namespace Vorn::Core::Components
