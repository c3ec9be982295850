#pragma once
// The state of a VisibleCast ray: the switchable object it reports as hit, or none.

#include "core/base/CoreComponent.h"
#include "game/brumo/components/MaterialSwitcher.h"

namespace Game::Brumo::Components {

class VisibleCaster final : public Vorn::Core::Base::CoreComponent {
 public:
  Vorn::Engine::Ref<MaterialSwitcher> switcher;

  static void Reflect(Vorn::Core::Base::NodeBuilder<VisibleCaster>& t);
};

}  // namespace Game::Brumo::Components
