/*
 * Records the frame time and then fires OnUpdate, once per Update() call.
 */
#include "core/components/UpdateHandler.h"

#include "engine/runtime/Application.h"

namespace Vorn::Core::Components {

void UpdateHandler::Update() {
  // Written first so that receivers of OnUpdate read the current frame's time.
  _deltaTime = App()->GetTime().DeltaTime();
  OnUpdate.Invoke();
}

void UpdateHandler::Reflect(Base::NodeBuilder<UpdateHandler>& t) {
  t.Base<Base::CoreComponent>().Group("Core/Handlers");
  t.Output<&UpdateHandler::OnUpdate>("OnUpdate");
  t.Internal(&UpdateHandler::_deltaTime);
}

}  // namespace Vorn::Core::Components
