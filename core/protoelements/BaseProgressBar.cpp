#include "core/protoelements/BaseProgressBar.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Log.h"

namespace Vorn::Core::Packages::ProtoElements {

float ClampProgress(float value, const Engine::Component& bar) {
  if (std::isnan(value)) {
    Engine::Log::Warning("A progress value that is not a number was written to " + bar.Describe() + "; 0 is stored");
    return 0.0f;
  }
  return std::clamp(value, 0.0f, 1.0f);
}

void CheckAnimationTime(bool animateProgress, float& animationTime,
                        std::vector<Engine::Reflection::SettingProblem>& problems) {
  if (animateProgress && !(animationTime > 0.0f)) {
    problems.push_back({"animationTime",
                        "the animation time must be greater than 0 while animateProgress is on, "
                        "found " +
                            std::to_string(animationTime) + "; 0.5 is kept"});
    animationTime = 0.5f;
  }
}

void BaseProgressBar::SetProgressValue(float value) {
  _previousValue = progressValue;
  progressValue = ClampProgress(value, *this);
  ValueChanged.Invoke();
  onChangeValue.Invoke();
}

void BaseProgressBar::CheckSettings(std::vector<Engine::Reflection::SettingProblem>& problems) {
  if (!(progressValue >= 0.0f && progressValue <= 1.0f)) {
    problems.push_back({"progressValue", "a progress value lies between 0 and 1, found " +
                                             std::to_string(progressValue) + "; it is clamped"});
    progressValue = std::isnan(progressValue) ? 0.0f : std::clamp(progressValue, 0.0f, 1.0f);
  }
  CheckAnimationTime(animateProgress, animationTime, problems);
  onChangeValue.CheckEntries("onChangeValue", problems);
}

void BaseProgressBar::Reflect(Base::NodeBuilder<BaseProgressBar>& t) {
  t.Name("Vorn.Core.Packages.ProtoElements.BaseProgressBar")
      .Base<Base::CoreComponent>()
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
