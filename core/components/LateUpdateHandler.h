#pragma once
// A lifecycle handler: fires every frame after all per-frame updates, with DeltaTime holding the frame's scaled time.
// Graphs start moving from handlers like this one.

#include "core/base/CoreComponent.h"

namespace Vorn::Core::Components {

class LateUpdateHandler final : public Base::CoreComponent {
 public:
  Base::OutputCorePort OnLateUpdate;

  // The step of the last firing; 0 before the first.
  float DeltaTime() const { return _deltaTime; }

  static void Reflect(Base::NodeBuilder<LateUpdateHandler>& t);

 protected:
  void LateUpdate() override;

 private:
  float _deltaTime = 0;
};

}  // namespace Vorn::Core::Components
