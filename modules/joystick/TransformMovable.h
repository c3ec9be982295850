#pragma once
// Settings of the simple transform mover: how fast an axis shifts the object, and where
// the axis comes from. TransformMove reads them every frame.
// Needs a TransformComponent on the same object, looked up when created.

#include "core/base/CoreComponent.h"
#include "core/components/TransformComponent.h"
#include "engine/reflection/InterfaceRef.h"
#include "modules/joystick/Interfaces.h"

namespace Vorn::Core::Packages::Joystick::Components {

class TransformMovable final : public Base::CoreComponent {
 public:
  float sensitivity = 2;
  Engine::Reflection::InterfaceRef<Interfaces::IAxis2D> InputAxis;

  Core::Components::TransformComponent* TransformComponent() const { return _transformComponent.Get(); }
  // The axis of InputAxis; throws "InputAxis is not set" when there is none.
  Engine::Vec2 ReadAxis() const;

  static void Reflect(Base::NodeBuilder<TransformMovable>& t);

 protected:
  void Configure() override;

 private:
  Engine::Ref<Core::Components::TransformComponent> _transformComponent;
};

}  // namespace Vorn::Core::Packages::Joystick::Components
