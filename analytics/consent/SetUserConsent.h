#pragma once
// Records `state` as the player's answer and tells the ad SDK at once. Goes on.

#include "core/base/CoreAction.h"

namespace Vorn::KelvoAnalytics::Actions::GDPR {

class SetUserConsent final : public Core::Base::CoreAction {
 public:
  bool state = false;

  static void Reflect(Core::Base::NodeBuilder<SetUserConsent>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::KelvoAnalytics::Actions::GDPR
