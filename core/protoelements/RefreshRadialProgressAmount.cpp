/*
 * Registers the round bar's refresh action with the same field layout as the straight one.
 */
#include "core/protoelements/RefreshRadialProgressAmount.h"

namespace Vorn::Core::Packages::ProtoElements {

void RefreshRadialProgressAmount::Reflect(Base::NodeBuilder<RefreshRadialProgressAmount>& t) {
  t.Base<Base::CoreAction>().Group("Proto Elements");
  ReflectFields(t);
}

}  // namespace Vorn::Core::Packages::ProtoElements
