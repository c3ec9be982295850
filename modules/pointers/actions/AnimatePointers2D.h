#pragma once
// Places the 2D pointers every frame: a pointer whose target lies within the hide
// distance of the reference point is hidden; the others are shown on the ring, in the
// direction of their target on the ground plane, turned so that their up points along
// it. A target straight above the reference point has no direction: its pointer sits
// at the ring's centre.

#include "core/base/CoreAction.h"
#include "engine/runtime/Math.h"
#include "modules/pointers/components/EnemyPointers2D.h"

namespace Vorn::EnemyPointers::Actions {

class AnimatePointers2D final : public Core::Base::CoreAction {
 public:
  static void Reflect(Core::Base::NodeBuilder<AnimatePointers2D>& t);

 protected:
  bool Action() override;

 private:
  Core::Base::Injected<Components::EnemyPointers2D> _enemyPointers2D;
  Engine::Vec3 _directionVector{0.0f};
  Engine::Quat _localRotation{1, 0, 0, 0};
};

}  // namespace Vorn::EnemyPointers::Actions
