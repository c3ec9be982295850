#pragma once
// Casts a ray along the transform's forward direction (from 10 units behind it, 100 units
// long, against physics layer 8 only) and reports the first switchable object on it: a
// newly hit switcher fires CastedSwitcherEntered, the one left behind CastedSwitcherExited
// first, while the caster still names it. The same switcher hit again fires nothing.

#include "core/base/CoreAction.h"
#include "core/components/TransformComponent.h"
#include "engine/physics/Physics.h"
#include "game/brumo/components/VisibleCaster.h"

namespace Game::Brumo::Actions {

class VisibleCast final : public Vorn::Core::Base::CoreAction {
  Vorn::Core::Base::Injected<Vorn::Core::Components::TransformComponent> _transformComponent;
  Vorn::Core::Base::Injected<Components::VisibleCaster> _visibleCaster;

 public:
  Vorn::Core::Base::OutputCorePort CastedSwitcherEntered;
  Vorn::Core::Base::OutputCorePort CastedSwitcherExited;

  // The layer switchable objects are put on, and the mask the ray is cast with.
  static constexpr int SwitcherLayer = 8;
  static constexpr std::uint32_t LayerMask = 256;

  static void Reflect(Vorn::Core::Base::NodeBuilder<VisibleCast>& t);

 protected:
  bool Action() override;

 private:
  // The last ray's result.
  Vorn::Engine::RayHit _hit;
};

}  // namespace Game::Brumo::Actions
