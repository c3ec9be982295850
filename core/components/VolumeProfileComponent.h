#pragma once
// Hands a post-processing volume to the actions that fade it.
// The setting is made in the scene editor; creation fails loudly when it is empty.

#include "core/base/CoreComponent.h"
#include "engine/render/Effects.h"

namespace Vorn::Core::Components {

class VolumeProfileComponent final : public Base::CoreComponent {
 public:
  Engine::Ref<Engine::Volume> volume;

  static void Reflect(Base::NodeBuilder<VolumeProfileComponent>& t);

 protected:
  void Configure() override;
};

}  // namespace Vorn::Core::Components
