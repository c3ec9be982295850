#pragma once
// Puts the banner on screen whatever the component's banner flag says, once the SDK is
// initialised and a MaxSdkComponent has run Init. Always goes on.

#include "core/base/CoreAction.h"

namespace Vorn::KelvoAnalytics::Actions::MaxSdkActions {

class ForceInitializeBannerAds final : public Core::Base::CoreAction {
 public:
  static void Reflect(Core::Base::NodeBuilder<ForceInitializeBannerAds>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::KelvoAnalytics::Actions::MaxSdkActions
