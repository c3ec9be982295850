/*
 * Running this action throws before any of its registered fields is read, so value, text and
 * actionTime serve only as the node's registered settings.
 */
#include "core/protoelements/RefreshCoinValue.h"

#include "core/protoelements/NotImplemented.h"

namespace Vorn::Core::Packages::ProtoElements {

bool RefreshCoinValue::Action() {
  throw NotImplementedError("Vorn.Core.Packages.ProtoElements.RefreshCoinValue");
}

void RefreshCoinValue::Reflect(Base::NodeBuilder<RefreshCoinValue>& t) {
  t.Base<Base::CoreAction>().Group("Proto Elements");
  t.Field("value", &RefreshCoinValue::value);
  t.Field("text", &RefreshCoinValue::text);
  // Zero is the lowest duration declared.
  t.Field("actionTime", &RefreshCoinValue::actionTime).AtLeast(0);
}

}  // namespace Vorn::Core::Packages::ProtoElements
