#pragma once
// Marks an object that is eaten and must come back (plants, victims): OnRegenerate fires
// Regenerate, and the object's graph restores it (activates it again, resets its state).
// The victim pool calls it for an eaten victim it recycles; a moved chunk for what was
// eaten in it.

#include "core/base/CoreComponent.h"

namespace Game::Brumo::Components {

class RegenerateComponent final : public Vorn::Core::Base::CoreComponent {
 public:
  Vorn::Core::Base::OutputCorePort Regenerate;

  void OnRegenerate() { Regenerate.Invoke(); }

  static void Reflect(Vorn::Core::Base::NodeBuilder<RegenerateComponent>& t);
};

}  // namespace Game::Brumo::Components
