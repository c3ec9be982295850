/*
 * Turns the current axis into a displacement for this frame and adds it to the transform's
 * position. Axis and sensitivity come from the injected settings on each run, so changes to them
 * apply at once.
 */
#include "modules/joystick/TransformMove.h"

#include "engine/runtime/Application.h"
#include "engine/runtime/Errors.h"

namespace Vorn::Core::Packages::Joystick::Actions {

bool TransformMove::Action() {
  const Engine::Vec2 axis = _transformMovable->ReadAxis();
  const Engine::Application* app = _transformComponent->App();
  if (!app) throw Engine::ConfigurationError("TransformMove runs on an object outside any scene");
  // Scaling by the frame time keeps the speed independent of the frame rate: sensitivity 2 at full
  // axis over 0.02 s gives a step of 0.04.
  const float step = _transformMovable->sensitivity * app->GetTime().DeltaTime();
  _moveVector = Engine::Vec3(axis.x * step, 0.0f, axis.y * step);
  Engine::Transform& transform = _transformComponent->GetTransform();
  transform.SetPosition(transform.Position() + _moveVector);
  return true;
}

void TransformMove::Reflect(Base::NodeBuilder<TransformMove>& t) {
  t.Base<Base::CoreAction>().Group("Joystick");
  t.Field("_transformMovable", &TransformMove::_transformMovable).Private();
  t.Field("_transformComponent", &TransformMove::_transformComponent).Private();
  t.Field("_moveVector", &TransformMove::_moveVector).Private();
}

}  // namespace Vorn::Core::Packages::Joystick::Actions
