/*
 * Fires OnQuit from the application's pause callback; the paused flag filters out the resume call.
 */
#include "core/components/QuitHandler.h"

namespace Vorn::Core::Components {

void QuitHandler::ApplicationPaused(bool paused) {
  if (paused) OnQuit.Invoke();
}

void QuitHandler::Reflect(Base::NodeBuilder<QuitHandler>& t) {
  t.Base<Base::CoreComponent>().Group("Core/Handlers");
  t.Output<&QuitHandler::OnQuit>("OnQuit");
}

}  // namespace Vorn::Core::Components
