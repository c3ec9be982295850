#pragma once
// The nodes of a consent screen: a branch on the recorded answer, the recording of the
// player's answer (which the ad SDK hears at once), and the publisher's privacy page opened
// in the device's browser.

#include <string>

#include "core/base/CoreAction.h"
#include "core/base/Ports.h"

namespace Vorn::KelvoAnalytics::Actions::GDPR {

// Fires OnApplies when the stored answer is consent, else OnDoesNotApplies; goes on.
class GetGDPRState final : public Core::Base::CoreAction {
 public:
  Core::Base::OutputCorePort OnApplies;
  Core::Base::OutputCorePort OnDoesNotApplies;

  static void Reflect(Core::Base::NodeBuilder<GetGDPRState>& t);

 protected:
  bool Action() override;
};

// Records `state` as the player's answer and tells the ad SDK; goes on.
class SetUserConsent final : public Core::Base::CoreAction {
 public:
  bool state = false;

  static void Reflect(Core::Base::NodeBuilder<SetUserConsent>& t);

 protected:
  bool Action() override;
};

// Asks the device to open `url` in the browser; only http and https addresses are opened
// (anything else is refused with a warning). Goes on either way.
class OpenURL final : public Core::Base::CoreAction {
 public:
  std::string url;

  static void Reflect(Core::Base::NodeBuilder<OpenURL>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::KelvoAnalytics::Actions::GDPR
