#include "core/components/QuitHandler.h"

namespace Vorn::Core::Components {

void QuitHandler::ApplicationPaused(bool paused) {
  if (paused) Base::Fire(OnQuit);
}

void QuitHandler::Reflect(Engine::Reflection::TypeBuilder<QuitHandler>& t) {
  t.Name("Vorn.Core.Components.QuitHandler").Base<Base::CoreComponent>().Group("Core/Handlers");
  t.Field("OnQuit", &QuitHandler::OnQuit);
}

}  // namespace Vorn::Core::Components
