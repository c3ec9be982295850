#pragma once
// What the two refresh actions share, RefreshProgressAmount for the straight bar and
// RefreshRadialProgressAmount for the round one: one stored layout, lent to each action's
// own registration (the base is not a node type of its own), and one way to redraw the bar
// at its value: at once, or with the bar's animation (BarAnimation.h) hosted by the entity's
// scene object, so deactivating the object ends it. One animation per action node: a new
// refresh restarts from the bar's new previous value.

#include "core/base/CoreAction.h"
#include "core/base/Injected.h"
#include "core/base/NodeBuilder.h"
#include "core/components/TransformComponent.h"
#include "core/protoelements/BarAnimation.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/SceneObject.h"

namespace Vorn::Core::Packages::ProtoElements {

template <class Self, class Bar>
class RefreshBarAmount : public Base::CoreAction {
 protected:
  // First among the fields, as the stored form orders them.
  Base::Injected<Bar> _progressBar;
  Base::Injected<Components::TransformComponent> _transformComponent;

 public:
  // The routine refers to this node's fields.
  ~RefreshBarAmount() override { _currentRoutine.Stop(); }

  Base::InputCorePort Reset;

  // Stops the running animation, if any, and draws the bar's value at once.
  void ResetProgress() {
    _currentRoutine.Stop();
    _progressBar->SetProgressPosition(_progressBar->progressValue);
  }
  bool IsActionTimeElapsed() const { return _currentDeltaTime >= _progressBar->animationTime; }

 protected:
  bool Action() override {
    if (!_transformComponent->Owner().ActiveInHierarchy()) return false;
    Bar& bar = *_progressBar;
    if (bar.animateProgress) {
      _currentRoutine.Stop();
      _currentRoutine = _transformComponent->StartRoutine(
          AnimateBar(Engine::Ref<Bar>(&bar), _currentValue, _destinationValue, _currentDeltaTime));
    } else {
      bar.SetProgressPosition(bar.progressValue);
    }
    return true;
  }

  // Registers the shared fields in declaration order, after the action's base and group.
  static void ReflectFields(Base::NodeBuilder<Self>& t) {
    t.Field("_progressBar", &Self::_progressBar).Private();
    t.Field("_transformComponent", &Self::_transformComponent).Private();
    t.template Input<&Self::Reset, &Self::ResetProgress>("Reset");
    t.Field("_currentValue", &Self::_currentValue).Private();
    t.Field("_destinationValue", &Self::_destinationValue).Private();
    t.Field("_currentDeltaTime", &Self::_currentDeltaTime).Private();
  }

  float _currentValue = 0.0f;
  float _destinationValue = 0.0f;
  float _currentDeltaTime = 0.0f;
  Engine::RoutineHandle _currentRoutine;
};

}  // namespace Vorn::Core::Packages::ProtoElements
