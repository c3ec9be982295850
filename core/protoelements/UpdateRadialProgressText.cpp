/*
 * Formats a radial bar's value and writes it to the bar's label without changing the fill.
 */
#include "core/protoelements/UpdateRadialProgressText.h"

#include "core/protoelements/ProgressText.h"

namespace Vorn::Core::Packages::ProtoElements {

bool UpdateRadialProgressText::Action() {
  RadialProgressBar& bar = *_progressBar;
  // SetProgressText silently skips a missing label, so this check is what makes the action fail.
  if (!bar.progressValueText) return false;
  bar.SetProgressText(ProgressText(bar.progressValue, bar.progressTextMultiplier));
  return true;
}

void UpdateRadialProgressText::Reflect(Base::NodeBuilder<UpdateRadialProgressText>& t) {
  t.Base<Base::CoreAction>().Group("Proto Elements");
  // Only the bar is registered here; the multiplier belongs to the bar.
  t.Field("_progressBar", &UpdateRadialProgressText::_progressBar).Private();
}

}  // namespace Vorn::Core::Packages::ProtoElements
