#pragma once
// Places the 3D pointers every frame: each on the sphere of the component's radius around
// the reference point, on the way to its target, looking at the target. A target on the
// reference point itself has no direction: its pointer sits on the point, unturned.

#include "core/base/CoreAction.h"
#include "modules/pointers/components/EnemyPointers3D.h"

namespace Vorn::EnemyPointers::Actions {

class AnimatePointers3D final : public Core::Base::CoreAction {
 public:
  static void Reflect(Core::Base::NodeBuilder<AnimatePointers3D>& t);

 protected:
  bool Action() override;

 private:
  Core::Base::Injected<Components::EnemyPointers3D> _enemyPointers3D;
};

}  // namespace Vorn::EnemyPointers::Actions
