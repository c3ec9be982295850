/*
 * Supplies the rotation action with its settings and input. Configure finds the TransformComponent
 * on the same object and throws without one, so a badly built object fails early. The axis is
 * resolved anew on each ReadAxis call, which throws while no InputAxis is set.
 */
#include "modules/joystick/TransformRotatable.h"

#include "engine/runtime/Errors.h"
#include "engine/runtime/SceneObject.h"

namespace Vorn::Core::Packages::Joystick::Components {

void TransformRotatable::Configure() {
  _transformComponent.Reset(GetComponent<Core::Components::TransformComponent>());
  if (!_transformComponent) throw Engine::ConfigurationError("TransformComponent not set");
}

Engine::Vec2 TransformRotatable::ReadAxis() const {
  if (const Interfaces::IAxis2D* axis = InputAxis.Get()) return axis->Axis();
  throw Engine::ConfigurationError("InputAxis is not set");
}

void TransformRotatable::Reflect(Base::NodeBuilder<TransformRotatable>& t) {
  t.Base<Base::CoreComponent>().Group("Joystick");
  t.Field("sensitivity", &TransformRotatable::sensitivity).AtLeast(0);
  t.Field("InputAxis", &TransformRotatable::InputAxis).Interface();
  t.Field("_transformComponent", &TransformRotatable::_transformComponent).Private();
}

}  // namespace Vorn::Core::Packages::Joystick::Components
