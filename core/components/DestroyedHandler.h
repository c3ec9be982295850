#pragma once
// A lifecycle handler: fires when it is destroyed, also with its scene object or at scene unload.
// Graphs start moving from handlers like this one.

#include "core/base/CoreComponent.h"

namespace Vorn::Core::Components {

class DestroyedHandler final : public Base::CoreComponent {
 public:
  Base::OutputCorePort OnDestroyed;

  static void Reflect(Base::NodeBuilder<DestroyedHandler>& t);

 protected:
  void Destroying() override;
};

}  // namespace Vorn::Core::Components
