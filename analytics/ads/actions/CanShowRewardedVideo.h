#pragma once
// Branches on whether a rewarded video can be shown now: the SDK has the video of
// MaxSdkComponent::instance ready and the device reaches some network. Without a component
// that ran Init there is no video to show. Always goes on.

#include "core/base/CoreAction.h"
#include "core/base/Ports.h"

namespace Vorn::KelvoAnalytics::Actions::MaxSdkActions {

class CanShowRewardedVideo final : public Core::Base::CoreAction {
 public:
  Core::Base::OutputCorePort CanShown;
  Core::Base::OutputCorePort CantShown;

  static void Reflect(Core::Base::NodeBuilder<CanShowRewardedVideo>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::KelvoAnalytics::Actions::MaxSdkActions
