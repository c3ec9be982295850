#pragma once
// A lifecycle handler: fires each time it becomes disabled or its scene object inactive, including just before
// destruction. Graphs start moving from handlers like this one.

#include "core/base/CoreComponent.h"

namespace Vorn::Core::Components {

class DisabledHandler final : public Base::CoreComponent {
 public:
  Base::OutputCorePort OnDisabled;

  static void Reflect(Base::NodeBuilder<DisabledHandler>& t);

 protected:
  void BecameDisabled() override;
};

}  // namespace Vorn::Core::Components
