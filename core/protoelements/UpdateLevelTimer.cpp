/*
 * Registers a timer label action with a single text field; running it throws before the label is
 * read, so the text stays as it was.
 */
#include "core/protoelements/UpdateLevelTimer.h"

#include "core/protoelements/NotImplemented.h"

namespace Vorn::Core::Packages::ProtoElements {

bool UpdateLevelTimer::Action() {
  throw NotImplementedError("Vorn.Core.Packages.ProtoElements.UpdateLevelTimer");
}

void UpdateLevelTimer::Reflect(Base::NodeBuilder<UpdateLevelTimer>& t) {
  t.Base<Base::CoreAction>().Group("Proto Elements");
  t.Field("timerTextValue", &UpdateLevelTimer::timerTextValue);
}

}  // namespace Vorn::Core::Packages::ProtoElements
