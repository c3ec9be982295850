#pragma once
// Writes a bar's value as text into its label: the value times the multiplier, rounded,
// optionally followed by "/" and the multiplier. Fails (stops the chain) without a label.

#include "core/base/CoreAction.h"
#include "core/protoelements/ProgressBar.h"

namespace Vorn::Core::Packages::ProtoElements {

class UpdateProgressText final : public Base::CoreAction {
  Base::Injected<ProgressBar> _progressBar;

 public:
  bool showMax = false;

  static void Reflect(Base::NodeBuilder<UpdateProgressText>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::Core::Packages::ProtoElements
