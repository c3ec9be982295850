#include "core/actions/TransformRotateFaceToMainCamera.h"

#include "core/actions/Support.h"

namespace Vorn::Core::Actions {

bool TransformRotateFaceToMainCamera::Action() {
  // An empty camera (useMainCamera in a scene without a main camera) is the component's
  // configuration fault; the chain stops with it rather than turning towards nothing.
  const Engine::Transform& camera = Detail::Required(_cameraComponent->Camera, "Camera is not set").GetTransform();
  Engine::Transform& transform = _transformComponent->GetTransform();
  if (fixedHorizon) {
    transform.SetRotation(camera.Rotation());
  } else {
    transform.LookAt(camera.Position(), Engine::Math::Up);
  }
  transform.Rotate(Engine::Vec3(offsetX, offsetY, offsetZ), Engine::Space::Self);
  return true;
}

void TransformRotateFaceToMainCamera::Reflect(Base::NodeBuilder<TransformRotateFaceToMainCamera>& t) {
  t.Base<Base::CoreAction>().Group("Core/TransformComponent");
  t.Field("_transformComponent", &TransformRotateFaceToMainCamera::_transformComponent).Private();
  t.Field("_cameraComponent", &TransformRotateFaceToMainCamera::_cameraComponent).Private();
  t.Parameter("offsetX", &TransformRotateFaceToMainCamera::offsetX);
  t.Parameter("offsetY", &TransformRotateFaceToMainCamera::offsetY);
  t.Parameter("offsetZ", &TransformRotateFaceToMainCamera::offsetZ);
  t.Parameter("fixedHorizon", &TransformRotateFaceToMainCamera::fixedHorizon);
}

}  // namespace Vorn::Core::Actions
