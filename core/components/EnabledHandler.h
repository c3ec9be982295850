#pragma once
// A lifecycle handler: fires each time it becomes enabled and its scene object active, including at creation.
// Graphs start moving from handlers like this one.

#include "core/base/CoreComponent.h"

namespace Vorn::Core::Components {

class EnabledHandler final : public Base::CoreComponent {
 public:
  Base::OutputCorePort OnEnabled;

  static void Reflect(Base::NodeBuilder<EnabledHandler>& t);

 protected:
  void BecameEnabled() override;
};

}  // namespace Vorn::Core::Components
