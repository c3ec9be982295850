#pragma once
// Redraws a radial bar at its value (see RefreshBarAmount.h).

#include "core/protoelements/RadialProgressBar.h"
#include "core/protoelements/RefreshBarAmount.h"

namespace Vorn::Core::Packages::ProtoElements {

class RefreshRadialProgressAmount final : public RefreshBarAmount<RefreshRadialProgressAmount, RadialProgressBar> {
 public:
  static void Reflect(Base::NodeBuilder<RefreshRadialProgressAmount>& t);
};

}  // namespace Vorn::Core::Packages::ProtoElements
