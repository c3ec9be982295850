#pragma once
// A lifecycle handler: fires every frame with DeltaTime holding the frame's scaled time.
// Graphs start moving from handlers like this one.

#include "core/base/CoreComponent.h"

namespace Vorn::Core::Components {

class UpdateHandler final : public Base::CoreComponent {
 public:
  Base::OutputCorePort OnUpdate;

  // The step of the last firing; 0 before the first.
  float DeltaTime() const { return _deltaTime; }

  static void Reflect(Base::NodeBuilder<UpdateHandler>& t);

 protected:
  void Update() override;

 private:
  float _deltaTime = 0;
};

}  // namespace Vorn::Core::Components
