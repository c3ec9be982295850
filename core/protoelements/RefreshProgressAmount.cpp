/*
 * Registers the straight bar's refresh action; the redrawing and animation come from its template
 * base.
 */
#include "core/protoelements/RefreshProgressAmount.h"

namespace Vorn::Core::Packages::ProtoElements {

void RefreshProgressAmount::Reflect(Base::NodeBuilder<RefreshProgressAmount>& t) {
  t.Base<Base::CoreAction>().Group("Proto Elements");
  ReflectFields(t);
}

}  // namespace Vorn::Core::Packages::ProtoElements
