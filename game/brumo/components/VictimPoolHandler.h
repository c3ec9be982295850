#pragma once
// Drives a victim pool from a graph where no streamed world does (a fixed arena, a test
// scene): Init makes the victims around the player, UpdatePool recycles those that fell
// behind. Wire Init to a start handler and UpdatePool to an update or physics-step handler.

#include "core/base/CoreComponent.h"
#include "engine/runtime/Transform.h"
#include "game/brumo/VictimPool.h"

namespace Game::Brumo::Components {

class VictimPoolHandler final : public Vorn::Core::Base::CoreComponent {
 public:
  Vorn::Engine::Ref<VictimPool> victimPool;
  // The creature the victims gather around.
  Vorn::Engine::Ref<Vorn::Engine::Transform> player;
  Vorn::Core::Base::InputCorePort Init;
  Vorn::Core::Base::InputCorePort UpdatePool;
  // Fired once the victims are made.
  Vorn::Core::Base::OutputCorePort Initialized;

  void InitPool();
  void UpdateVictimPool();

  static void Reflect(Vorn::Core::Base::NodeBuilder<VictimPoolHandler>& t);

 protected:
  void Configure() override;
};

}  // namespace Game::Brumo::Components
