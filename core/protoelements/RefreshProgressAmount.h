#pragma once
// Redraws a bar at its value: at once, or with the bar's animation (see
// BarAnimation.h) hosted by the entity's scene object, so deactivating the object ends it.
// One animation per action node: a new refresh restarts from the bar's new previous value.

#include "core/base/CoreAction.h"
#include "core/components/TransformComponent.h"
#include "core/protoelements/ProgressBar.h"
#include "engine/runtime/Routine.h"

namespace Vorn::Core::Packages::ProtoElements {

class RefreshProgressAmount final : public Base::CoreAction {
  // First among the fields, as the stored form orders them.
  Base::Injected<ProgressBar> _progressBar;
  Base::Injected<Components::TransformComponent> _transformComponent;

 public:
  ~RefreshProgressAmount() override;

  Base::InputCorePort Reset;

  // Stops the running animation, if any, and draws the bar's value at once.
  void ResetProgress();
  bool IsActionTimeElapsed() const;

  static void Reflect(Base::NodeBuilder<RefreshProgressAmount>& t);

 protected:
  bool Action() override;

 private:
  float _currentValue = 0.0f;
  float _destinationValue = 0.0f;
  float _currentDeltaTime = 0.0f;
  Engine::RoutineHandle _currentRoutine;
};

}  // namespace Vorn::Core::Packages::ProtoElements
