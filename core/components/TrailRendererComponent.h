#pragma once
// Hands a trail renderer to the trail actions.
// The setting is made in the scene editor; creation fails loudly when it is empty.

#include "core/base/CoreComponent.h"
#include "engine/render/Effects.h"

namespace Vorn::Core::Components {

class TrailRendererComponent final : public Base::CoreComponent {
 public:
  Engine::Ref<Engine::TrailRenderer> TrailRenderer;

  static void Reflect(Base::NodeBuilder<TrailRendererComponent>& t);

 protected:
  void Configure() override;
};

}  // namespace Vorn::Core::Components
