/*
 * Shows a bar's value as an image's fill amount and, if there is a label, as a number. Setup
 * writes only the number; the fill changes when a refresh calls SetProgressPosition.
 */
#include "core/protoelements/RadialProgressBar.h"

#include "core/protoelements/ProgressText.h"
#include "engine/runtime/Errors.h"

namespace Vorn::Core::Packages::ProtoElements {

void RadialProgressBar::Configure() {
  // Checked first, so a bar without its image throws before its label is touched.
  if (!_progressBarAmountImage) throw Engine::ConfigurationError("ProgressBarAmountImage is not set");
  // The fill is left as the scene drew it until the first refresh.
  if (progressValueText) SetProgressText(ProgressText(progressValue, progressTextMultiplier));
}

void RadialProgressBar::SetProgressPosition(float value) {
  // The value is passed on as given, with no clamping here.
  if (auto* image = _progressBarAmountImage.Get()) image->SetFillAmount(value);
}

void RadialProgressBar::SetProgressText(const std::string& text) {
  if (auto* label = progressValueText.Get()) label->SetText(text);
}

void RadialProgressBar::Reflect(Base::NodeBuilder<RadialProgressBar>& t) {
  t.Base<BaseProgressBar>().Group("Proto Elements");
  t.Field("_progressBarAmountImage", &RadialProgressBar::_progressBarAmountImage).Private().Stored();
  t.Field("progressValueText", &RadialProgressBar::progressValueText);
  t.Field("progressTextMultiplier", &RadialProgressBar::progressTextMultiplier);
}

}  // namespace Vorn::Core::Packages::ProtoElements
