/*
 * Resolves what the mover depends on at two different times. Configure looks up the
 * TransformComponent once and throws when the object has none. ReadAxis resolves the input axis on
 * each call, so a missing axis surfaces as an error on the first read, not at creation.
 */
#include "modules/joystick/TransformMovable.h"

#include "engine/runtime/Errors.h"
#include "engine/runtime/SceneObject.h"

namespace Vorn::Core::Packages::Joystick::Components {

void TransformMovable::Configure() {
  _transformComponent.Reset(GetComponent<Core::Components::TransformComponent>());
  if (!_transformComponent) throw Engine::ConfigurationError("TransformComponent not set");
}

Engine::Vec2 TransformMovable::ReadAxis() const {
  if (const Interfaces::IAxis2D* axis = InputAxis.Get()) return axis->Axis();
  throw Engine::ConfigurationError("InputAxis is not set");
}

void TransformMovable::Reflect(Base::NodeBuilder<TransformMovable>& t) {
  t.Base<Base::CoreComponent>().Group("Joystick");
  t.Field("sensitivity", &TransformMovable::sensitivity).AtLeast(0);
  t.Field("InputAxis", &TransformMovable::InputAxis).Interface();
  t.Field("_transformComponent", &TransformMovable::_transformComponent).Private();
}

}  // namespace Vorn::Core::Packages::Joystick::Components
