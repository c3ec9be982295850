#pragma once
// A read-out of a victim pool for headless runs and playtests: every `interval` seconds of
// game time one log line with how many victims are active (and how many of them head
// straight for the player), how many stand on the navigation mesh, the nearest one's distance from the player, how many
// are within nearDistance of it, how many were recycled, and the lowest victim's height.

#include <string>

#include "core/base/CoreComponent.h"
#include "engine/runtime/Transform.h"
#include "game/brumo/VictimPool.h"

namespace Game::Brumo::Components {

class VictimPoolReport final : public Vorn::Core::Base::CoreComponent {
 public:
  Vorn::Engine::Ref<VictimPool> victimPool;
  Vorn::Engine::Ref<Vorn::Engine::Transform> player;
  float interval = 2;
  float nearDistance = 5;

  // The line the report prints.
  std::string Line() const;

  static void Reflect(Vorn::Core::Base::NodeBuilder<VictimPoolReport>& t);

 protected:
  void Configure() override;
  void Update() override;

 private:
  double _next = 0;
};

}  // namespace Game::Brumo::Components
