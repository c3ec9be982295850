#include "core/protoelements/RefreshProgressAmount.h"

#include "core/protoelements/BarAnimation.h"
#include "engine/runtime/SceneObject.h"

namespace Vorn::Core::Packages::ProtoElements {

RefreshProgressAmount::~RefreshProgressAmount() {
  // The routine refers to this node's fields.
  _currentRoutine.Stop();
}

bool RefreshProgressAmount::Action() {
  if (!_transformComponent->Owner().ActiveInHierarchy()) return false;
  ProgressBar& bar = *_progressBar;
  if (bar.animateProgress) {
    _currentRoutine.Stop();
    _currentRoutine = _transformComponent->StartRoutine(
        AnimateBar(Engine::Ref<ProgressBar>(&bar), _currentValue, _destinationValue, _currentDeltaTime));
  } else {
    bar.SetProgressPosition(bar.progressValue);
  }
  return true;
}

void RefreshProgressAmount::ResetProgress() {
  _currentRoutine.Stop();
  _progressBar->SetProgressPosition(_progressBar->progressValue);
}

bool RefreshProgressAmount::IsActionTimeElapsed() const {
  return _currentDeltaTime >= _progressBar->animationTime;
}

void RefreshProgressAmount::Reflect(Base::NodeBuilder<RefreshProgressAmount>& t) {
  t.Name("Vorn.Core.Packages.ProtoElements.RefreshProgressAmount").Base<Base::CoreAction>().Group("Proto Elements");
  t.Field("_progressBar", &RefreshProgressAmount::_progressBar).Private();
  t.Field("_transformComponent", &RefreshProgressAmount::_transformComponent).Private();
  t.Input<&RefreshProgressAmount::Reset, &RefreshProgressAmount::ResetProgress>("Reset");
  t.Field("_currentValue", &RefreshProgressAmount::_currentValue).Private();
  t.Field("_destinationValue", &RefreshProgressAmount::_destinationValue).Private();
  t.Field("_currentDeltaTime", &RefreshProgressAmount::_currentDeltaTime).Private();
  t.Internal(&RefreshProgressAmount::_currentRoutine);
}

}  // namespace Vorn::Core::Packages::ProtoElements
