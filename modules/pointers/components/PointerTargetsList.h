#pragma once
// The targets of a set of pointers: every PointerTarget on its object and its active
// descendants, gathered on Refresh (the pointer components refresh it before they make
// their pointers), then `refreshed` is raised.

#include <vector>

#include "core/base/CoreComponent.h"
#include "engine/events/EventList.h"
#include "modules/pointers/components/PointerTarget.h"

namespace Vorn::EnemyPointers::Components {

class PointerTargetsList final : public Core::Base::CoreComponent {
 public:
  std::vector<Engine::Ref<PointerTarget>> PointerTargets;
  Engine::EventList<> refreshed;

  void Refresh();

  static void Reflect(Core::Base::NodeBuilder<PointerTargetsList>& t);

 protected:
  void Configure() override { _self.Reset(&Owner()); }

 private:
  void Gather(const Engine::SceneObject& object);

  Engine::Ref<Engine::SceneObject> _self;
};

}  // namespace Vorn::EnemyPointers::Components
