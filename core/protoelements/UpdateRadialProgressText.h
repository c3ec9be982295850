#pragma once
// Writes a radial bar's value as text into its label (the value times the multiplier,
// rounded). Fails (stops the chain) without a label.

#include "core/base/CoreAction.h"
#include "core/protoelements/RadialProgressBar.h"

namespace Vorn::Core::Packages::ProtoElements {

class UpdateRadialProgressText final : public Base::CoreAction {
  Base::Injected<RadialProgressBar> _progressBar;

 public:
  static void Reflect(Base::NodeBuilder<UpdateRadialProgressText>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::Core::Packages::ProtoElements
