/*
 * Shows progress by moving the right edge of a fill rectangle, with an optional text label.
 * Configure measures the rectangle and draws the starting value; later drawings are computed from
 * those measurements, not from the current rectangle, so rounding does not build up.
 * SetProgressValue stores and announces but does not draw. The class does not derive from
 * BaseProgressBar, but shares its clamping and settings check.
 */
#include "core/protoelements/ProgressBar.h"

#include <algorithm>
#include <cmath>

#include "core/protoelements/BaseProgressBar.h"
#include "core/protoelements/ProgressText.h"
#include "engine/runtime/Errors.h"

namespace Vorn::Core::Packages::ProtoElements {

void ProgressBar::Configure() {
  Engine::Ui::UiRect* fill = _progressBarAmountTransform.Get();
  if (!fill) throw Engine::ConfigurationError("progressBarAmountTransform is not set");
  // Measured before the first drawing, which needs both numbers. The rectangle must have its full
  // width here, since this width counts as progress 1.
  _initialOffsetMax = fill->OffsetMax();
  _initialWidth = fill->Size().x;
  SetProgressPosition(progressValue);
  if (progressValueText) SetProgressText(ProgressText(progressValue, progressTextMultiplier));
}

void ProgressBar::SetProgressValue(float value) {
  _previousValue = progressValue;
  progressValue = ClampProgress(value, *this);
  ValueChanged.Invoke();
  onChangeValue.Invoke();
}

// With width 200 and initial offset -10, a value of 0.25 gives 50 - 200 - 10 = -160, so the edge
// moves 150 to the left. The value is not clamped here: 1.5 would give 90, past the full width.
void ProgressBar::SetProgressPosition(float value) {
  Engine::Ui::UiRect* fill = _progressBarAmountTransform.Get();
  // Configure throws on an empty reference, but a later drawing without a rectangle is skipped.
  if (!fill) return;
  // In this order, in floats, so that 1 gives the initial offset back exactly.
  const float x = _initialWidth * value - _initialWidth + _initialOffsetMax.x;
  fill->SetOffsetMax(Engine::Vec2(x, _initialOffsetMax.y));
}

void ProgressBar::SetProgressText(const std::string& text) {
  if (auto* label = progressValueText.Get()) label->SetText(text);
}

void ProgressBar::CheckSettings(std::vector<Engine::Reflection::SettingProblem>& problems) {
  CheckBarSettings(*this, problems);
}

void ProgressBar::Reflect(Base::NodeBuilder<ProgressBar>& t) {
  t.Base<Base::CoreComponent>()
      .Group("Proto Elements")
      .With(Engine::Reflection::SettingsCheck::Of<&ProgressBar::CheckSettings>());
  t.Field("_progressBarAmountTransform", &ProgressBar::_progressBarAmountTransform).Private().Stored();
  t.Field("progressValueText", &ProgressBar::progressValueText);
  t.Field("progressValue", &ProgressBar::progressValue);
  t.Field("progressTextMultiplier", &ProgressBar::progressTextMultiplier);
  t.Field("animateProgress", &ProgressBar::animateProgress);
  t.Field("animationTime", &ProgressBar::animationTime);
  t.Field("onChangeValue", &ProgressBar::onChangeValue);
  t.Output<&ProgressBar::ValueChanged>("ValueChanged");
  t.Field("_initialWidth", &ProgressBar::_initialWidth).Private();
  t.Field("_previousValue", &ProgressBar::_previousValue).Private();
  t.Field("_initialOffsetMax", &ProgressBar::_initialOffsetMax).Private();
}

}  // namespace Vorn::Core::Packages::ProtoElements
