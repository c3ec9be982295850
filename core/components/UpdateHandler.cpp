#include "core/components/UpdateHandler.h"

#include "engine/Application.h"

namespace Vorn::Core::Components {

void UpdateHandler::Update() {
  _deltaTime = App()->GetTime().DeltaTime();
  Base::Fire(OnUpdate);
}

void UpdateHandler::Reflect(Engine::Reflection::TypeBuilder<UpdateHandler>& t) {
  t.Name("Vorn.Core.Components.UpdateHandler").Base<Base::CoreComponent>().Group("Core/Handlers");
  t.Field("OnUpdate", &UpdateHandler::OnUpdate);
}

}  // namespace Vorn::Core::Components
