#pragma once
// Restores the look of the switcher the caster reports (its onRevert); false when the
// caster reports none.

#include "core/base/CoreAction.h"
#include "game/brumo/components/VisibleCaster.h"

namespace Game::Brumo::Actions {

class RevertMaterial final : public Vorn::Core::Base::CoreAction {
 public:
  static void Reflect(Vorn::Core::Base::NodeBuilder<RevertMaterial>& t);

 protected:
  bool Action() override;

 private:
  Vorn::Core::Base::Injected<Components::VisibleCaster> _visibleCaster;
};

}  // namespace Game::Brumo::Actions
