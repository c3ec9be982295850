/*
 * Keeps the value of a self-drawing bar and tells its listeners about writes. SetProgressValue
 * stores the clamped value beside the one it replaces, then fires the events; AnimateBar later
 * reads both as its start and end.
 */
#include "core/protoelements/BaseProgressBar.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Log.h"

namespace Vorn::Core::Packages::ProtoElements {

float ClampProgress(float value, const Engine::Component& bar) {
  // This test must come first: comparisons with NaN are false, so std::clamp would hand it back
  // unchanged.
  if (std::isnan(value)) {
    Engine::Log::Warning("A progress value that is not a number was written to " + bar.Describe() + "; 0 is stored");
    return 0.0f;
  }
  return std::clamp(value, 0.0f, 1.0f);
}

void BaseProgressBar::SetProgressValue(float value) {
  // Both fields are set before the events, so listeners see a matching pair. Writing 0.2, then 0.7
  // animates from 0.2 to 0.7; writing 0.7 again leaves no distance.
  _previousValue = progressValue;
  progressValue = ClampProgress(value, *this);
  ValueChanged.Invoke();
  onChangeValue.Invoke();
}

void BaseProgressBar::CheckSettings(std::vector<Engine::Reflection::SettingProblem>& problems) {
  // Repairs write the fields directly, so no event fires and _previousValue stays.
  CheckBarSettings(*this, problems);
}

void BaseProgressBar::Reflect(Base::NodeBuilder<BaseProgressBar>& t) {
  t.Base<Base::CoreComponent>()
      .Group("Proto Elements")
      .Hidden()
      .Abstract()
      .With(Engine::Reflection::SettingsCheck::Of<&BaseProgressBar::CheckSettings>());
  t.Field("progressValue", &BaseProgressBar::progressValue);
  t.Field("animateProgress", &BaseProgressBar::animateProgress);
  t.Field("animationTime", &BaseProgressBar::animationTime);
  t.Field("onChangeValue", &BaseProgressBar::onChangeValue);
  t.Input<&BaseProgressBar::ResetRequest, &BaseProgressBar::CallResetRequest>("ResetRequest");
  t.Output<&BaseProgressBar::ValueChanged>("ValueChanged");
  t.Output<&BaseProgressBar::OnResetRequest>("OnResetRequest");
  t.Field("_previousValue", &BaseProgressBar::_previousValue).Private();
}

}  // namespace Vorn::Core::Packages::ProtoElements
