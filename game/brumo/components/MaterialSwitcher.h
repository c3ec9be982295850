#pragma once
// An object whose look graphs change while a VisibleCast ray hits it (a wall turned
// see-through in front of the creature): onReplace holds the change, onRevert undoes it.

#include "core/base/CoreComponent.h"
#include "engine/events/EventList.h"

namespace Game::Brumo::Components {

class MaterialSwitcher final : public Vorn::Core::Base::CoreComponent {
 public:
  Vorn::Engine::EventList<> onReplace;
  Vorn::Engine::EventList<> onRevert;

  void ReplaceMaterial() { onReplace.Invoke(); }
  void RevertMaterial() { onRevert.Invoke(); }

  static void Reflect(Vorn::Core::Base::NodeBuilder<MaterialSwitcher>& t);
};

}  // namespace Game::Brumo::Components
