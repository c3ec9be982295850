#pragma once
// A lifecycle handler: fires once, on its scene object's first frame, before the first per-frame update.
// Graphs start moving from handlers like this one.

#include "core/base/CoreComponent.h"

namespace Vorn::Core::Components {

class StartHandler final : public Base::CoreComponent {
 public:
  Base::OutputCorePort OnStart;

  static void Reflect(Base::NodeBuilder<StartHandler>& t);

 protected:
  void FirstFrame() override;
};

}  // namespace Vorn::Core::Components
