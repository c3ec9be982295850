#include "core/components/LateUpdateHandler.h"

#include "engine/Application.h"

namespace Vorn::Core::Components {

void LateUpdateHandler::LateUpdate() {
  _deltaTime = App()->GetTime().DeltaTime();
  Base::Fire(OnLateUpdate);
}

void LateUpdateHandler::Reflect(Engine::Reflection::TypeBuilder<LateUpdateHandler>& t) {
  t.Name("Vorn.Core.Components.LateUpdateHandler").Base<Base::CoreComponent>().Group("Core/Handlers");
  t.Field("OnLateUpdate", &LateUpdateHandler::OnLateUpdate);
}

}  // namespace Vorn::Core::Components
