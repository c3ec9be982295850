#include "core/components/FixedUpdateHandler.h"

#include "engine/Application.h"

namespace Vorn::Core::Components {

void FixedUpdateHandler::FixedUpdate() {
  _deltaTime = App()->GetTime().FixedDeltaTime();
  Base::Fire(OnFixedUpdate);
}

void FixedUpdateHandler::Reflect(Engine::Reflection::TypeBuilder<FixedUpdateHandler>& t) {
  t.Name("Vorn.Core.Components.FixedUpdateHandler").Base<Base::CoreComponent>().Group("Core/Handlers");
  t.Field("OnFixedUpdate", &FixedUpdateHandler::OnFixedUpdate);
}

}  // namespace Vorn::Core::Components
