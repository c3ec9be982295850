/*
 * Offers one camera reference, settled in Configure().
 */
#include "core/components/CameraComponent.h"

#include "engine/runtime/Application.h"

namespace Vorn::Core::Components {

void CameraComponent::Configure() {
  // Without an application the reference is emptied, so a camera chosen in the editor is dropped
  // while useMainCamera is true.
  if (useMainCamera) Camera.Reset(App() ? Engine::Camera::Main(*App()) : nullptr);
}

void CameraComponent::Reflect(Base::NodeBuilder<CameraComponent>& t) {
  t.Base<Base::CoreComponent>().Group("Core");
  t.Field("Camera", &CameraComponent::Camera);
  t.Field("useMainCamera", &CameraComponent::useMainCamera);
}

}  // namespace Vorn::Core::Components
