#pragma once
// Hands a rigid body to the actions that receive it by injection.
// The setting is made in the scene editor; creation fails loudly when it is empty.

#include "core/base/CoreComponent.h"
#include "engine/physics/Rigidbody.h"

namespace Vorn::Core::Components {

class RigidbodyComponent final : public Base::CoreComponent {
 public:
  Engine::Ref<Engine::Rigidbody> Rigidbody;

  static void Reflect(Base::NodeBuilder<RigidbodyComponent>& t);

 protected:
  void Configure() override;
};

}  // namespace Vorn::Core::Components
