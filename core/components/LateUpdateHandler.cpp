/*
 * Stores the frame time and then fires OnLateUpdate.
 */
#include "core/components/LateUpdateHandler.h"

#include "engine/runtime/Application.h"

namespace Vorn::Core::Components {

void LateUpdateHandler::LateUpdate() {
  // Must precede Invoke(), or receivers would read the preceding firing's time, or 0 on the first
  // one.
  _deltaTime = App()->GetTime().DeltaTime();
  OnLateUpdate.Invoke();
}

void LateUpdateHandler::Reflect(Base::NodeBuilder<LateUpdateHandler>& t) {
  t.Base<Base::CoreComponent>().Group("Core/Handlers");
  t.Output<&LateUpdateHandler::OnLateUpdate>("OnLateUpdate");
  t.Internal(&LateUpdateHandler::_deltaTime);
}

}  // namespace Vorn::Core::Components
