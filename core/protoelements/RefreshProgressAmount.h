#pragma once
// Redraws a straight bar at its value (see RefreshBarAmount.h).

#include "core/protoelements/ProgressBar.h"
#include "core/protoelements/RefreshBarAmount.h"

namespace Vorn::Core::Packages::ProtoElements {

class RefreshProgressAmount final : public RefreshBarAmount<RefreshProgressAmount, ProgressBar> {
 public:
  static void Reflect(Base::NodeBuilder<RefreshProgressAmount>& t);
};

}  // namespace Vorn::Core::Packages::ProtoElements
