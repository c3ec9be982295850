#pragma once
// Hands a particle system to the actions that receive it by injection.
// The setting is made in the scene editor; creation fails loudly when it is empty.

#include "core/base/CoreComponent.h"
#include "engine/render/Effects.h"

namespace Vorn::Core::Components {

class ParticleSystemComponent final : public Base::CoreComponent {
 public:
  Engine::Ref<Engine::ParticleSystem> particleSystem;

  static void Reflect(Base::NodeBuilder<ParticleSystemComponent>& t);

 protected:
  void Configure() override;
};

}  // namespace Vorn::Core::Components
