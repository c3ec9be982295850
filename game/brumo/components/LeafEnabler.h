#pragma once
// On a trigger collider that travels with the creature: a jointed body (a leaf, a branch)
// whose collider enters the trigger starts to move freely, and sleeps again as a kinematic
// body when it leaves, so the chunk's jointed bodies cost nothing away from the creature.

#include "core/base/CoreComponent.h"

namespace Game::Brumo::Components {

class LeafEnabler final : public Vorn::Core::Base::CoreComponent {
 public:
  static void Reflect(Vorn::Core::Base::NodeBuilder<LeafEnabler>& t);

 protected:
  void TriggerEnter(Vorn::Engine::Collider& other) override;
  void TriggerExit(Vorn::Engine::Collider& other) override;
};

}  // namespace Game::Brumo::Components
