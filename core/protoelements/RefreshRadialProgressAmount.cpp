#include "core/protoelements/RefreshRadialProgressAmount.h"

#include "core/protoelements/BarAnimation.h"
#include "engine/runtime/SceneObject.h"

namespace Vorn::Core::Packages::ProtoElements {

RefreshRadialProgressAmount::~RefreshRadialProgressAmount() {
  // The routine refers to this node's fields.
  _currentRoutine.Stop();
}

bool RefreshRadialProgressAmount::Action() {
  if (!_transformComponent->Owner().ActiveInHierarchy()) return false;
  RadialProgressBar& bar = *_progressBar;
  if (bar.animateProgress) {
    _currentRoutine.Stop();
    _currentRoutine = _transformComponent->StartRoutine(
        AnimateBar(Engine::Ref<RadialProgressBar>(&bar), _currentValue, _destinationValue, _currentDeltaTime));
  } else {
    bar.SetProgressPosition(bar.progressValue);
  }
  return true;
}

void RefreshRadialProgressAmount::ResetProgress() {
  _currentRoutine.Stop();
  _progressBar->SetProgressPosition(_progressBar->progressValue);
}

bool RefreshRadialProgressAmount::IsActionTimeElapsed() const {
  return _currentDeltaTime >= _progressBar->animationTime;
}

void RefreshRadialProgressAmount::Reflect(Base::NodeBuilder<RefreshRadialProgressAmount>& t) {
  t.Name("Vorn.Core.Packages.ProtoElements.RefreshRadialProgressAmount")
      .Base<Base::CoreAction>()
      .Group("Proto Elements");
  t.Field("_progressBar", &RefreshRadialProgressAmount::_progressBar).Private();
  t.Field("_transformComponent", &RefreshRadialProgressAmount::_transformComponent).Private();
  t.Input<&RefreshRadialProgressAmount::Reset, &RefreshRadialProgressAmount::ResetProgress>("Reset");
  t.Field("_currentValue", &RefreshRadialProgressAmount::_currentValue).Private();
  t.Field("_destinationValue", &RefreshRadialProgressAmount::_destinationValue).Private();
  t.Field("_currentDeltaTime", &RefreshRadialProgressAmount::_currentDeltaTime).Private();
  t.Internal(&RefreshRadialProgressAmount::_currentRoutine);
}

}  // namespace Vorn::Core::Packages::ProtoElements
