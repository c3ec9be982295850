#pragma once
// Redraws a radial bar at its value: at once, or with the bar's animation (see
// BarAnimation.h) hosted by the entity's scene object, so deactivating the object ends it.
// One animation per action node: a new refresh restarts from the bar's new previous value.

#include "core/base/CoreAction.h"
#include "core/components/TransformComponent.h"
#include "core/protoelements/RadialProgressBar.h"
#include "engine/runtime/Routine.h"

namespace Vorn::Core::Packages::ProtoElements {

class RefreshRadialProgressAmount final : public Base::CoreAction {
  // First among the fields, as the stored form orders them.
  Base::Injected<RadialProgressBar> _progressBar;
  Base::Injected<Components::TransformComponent> _transformComponent;

 public:
  ~RefreshRadialProgressAmount() override;

  Base::InputCorePort Reset;

  // Stops the running animation, if any, and draws the bar's value at once.
  void ResetProgress();
  bool IsActionTimeElapsed() const;

  static void Reflect(Base::NodeBuilder<RefreshRadialProgressAmount>& t);

 protected:
  bool Action() override;

 private:
  float _currentValue = 0.0f;
  float _destinationValue = 0.0f;
  float _currentDeltaTime = 0.0f;
  Engine::RoutineHandle _currentRoutine;
};

}  // namespace Vorn::Core::Packages::ProtoElements
