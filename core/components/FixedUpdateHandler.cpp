/*
 * Copies the fixed step into _deltaTime, then fires OnFixedUpdate.
 */
#include "core/components/FixedUpdateHandler.h"

#include "engine/runtime/Application.h"

namespace Vorn::Core::Components {

void FixedUpdateHandler::FixedUpdate() {
  // Set before the port fires, so a receiver reading DeltaTime() sees this step and not the
  // previous one.
  _deltaTime = App()->GetTime().FixedDeltaTime();
  OnFixedUpdate.Invoke();
}

void FixedUpdateHandler::Reflect(Base::NodeBuilder<FixedUpdateHandler>& t) {
  t.Base<Base::CoreComponent>().Group("Core/Handlers");
  t.Output<&FixedUpdateHandler::OnFixedUpdate>("OnFixedUpdate");
  t.Internal(&FixedUpdateHandler::_deltaTime);
}

}  // namespace Vorn::Core::Components
