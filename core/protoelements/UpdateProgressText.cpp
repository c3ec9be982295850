/*
 * Formats a straight bar's value and writes it through the bar's own SetProgressText, leaving the
 * fill rectangle alone.
 */
#include "core/protoelements/UpdateProgressText.h"

#include "core/protoelements/ProgressText.h"

namespace Vorn::Core::Packages::ProtoElements {

bool UpdateProgressText::Action() {
  ProgressBar& bar = *_progressBar;
  if (!bar.progressValueText) return false;
  std::string text = ProgressText(bar.progressValue, bar.progressTextMultiplier);
  // The maximum is rounded like the value: 0.25 with multiplier 10 gives 2.5, shown as "2/10".
  if (showMax) text += "/" + std::to_string(RoundToInt(bar.progressTextMultiplier));
  bar.SetProgressText(text);
  return true;
}

void UpdateProgressText::Reflect(Base::NodeBuilder<UpdateProgressText>& t) {
  t.Base<Base::CoreAction>().Group("Proto Elements");
  t.Field("_progressBar", &UpdateProgressText::_progressBar).Private();
  t.Field("showMax", &UpdateProgressText::showMax);
}

}  // namespace Vorn::Core::Packages::ProtoElements
