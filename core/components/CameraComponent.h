#pragma once
// Hands a camera to the actions that receive it by injection. With useMainCamera set it
// takes the scene's main camera at creation instead of the one chosen in the editor.

#include "core/base/CoreComponent.h"
#include "engine/render/Camera.h"

namespace Vorn::Core::Components {

class CameraComponent final : public Base::CoreComponent {
 public:
  Engine::Ref<Engine::Camera> Camera;
  bool useMainCamera = true;

  static void Reflect(Base::NodeBuilder<CameraComponent>& t);

 protected:
  void Configure() override;
};

}  // namespace Vorn::Core::Components
