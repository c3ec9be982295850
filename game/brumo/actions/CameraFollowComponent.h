#pragma once
// On the creature: the camera rig's follow offset for this creature (a bigger creature
// wants the camera farther away). ConnectToVirtualCamera hands it to the rig.

#include "core/base/CoreComponent.h"
#include "engine/runtime/Math.h"

namespace Game::Brumo::Actions {

class CameraFollowComponent final : public Vorn::Core::Base::CoreComponent {
 public:
  Vorn::Engine::Vec3 offset{0.0f};

  static void Reflect(Vorn::Core::Base::NodeBuilder<CameraFollowComponent>& t);
};

}  // namespace Game::Brumo::Actions
