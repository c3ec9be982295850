#pragma once
// A lifecycle handler: fires every physics step with DeltaTime holding the fixed step.
// Graphs start moving from handlers like this one.

#include "core/base/CoreComponent.h"

namespace Vorn::Core::Components {

class FixedUpdateHandler final : public Base::CoreComponent {
 public:
  Base::OutputCorePort OnFixedUpdate;

  // The step of the last firing; 0 before the first.
  float DeltaTime() const { return _deltaTime; }

  static void Reflect(Base::NodeBuilder<FixedUpdateHandler>& t);

 protected:
  void FixedUpdate() override;

 private:
  float _deltaTime = 0;
};

}  // namespace Vorn::Core::Components
