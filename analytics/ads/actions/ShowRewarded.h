#pragma once
// Shows the rewarded video of MaxSdkComponent::instance when it is ready and turns the
// SDK's callbacks into outcome ports. OnRewardedAvailable fires at once (and the
// interstitial pacing restarts), OnRewardedDisplayed when it is displayed; the show ends
// with exactly one of: the reward (OnRewardedReceiveReward, or ...ReceiveRewardClicked
// after a click), a display failure (OnRewardedFailedToDisplay), or a close without the
// reward (OnRewardedClicked, OnRewardedWatched or OnRewardedDismissed by what happened,
// then OnRewardedHidden). Not ready: OnRewardedNotReady the first time, silence after until
// a show ends. Always goes on at once.

#include "core/base/CoreAction.h"
#include "core/base/CoreEntity.h"
#include "core/base/Ports.h"

namespace Vorn::KelvoAnalytics::Actions::MaxSdkActions {

class ShowRewarded final : public Core::Base::CoreAction {
 private:
  Core::Base::Injected<Core::Base::CoreEntity> _core;

 public:
  Core::Base::OutputCorePort OnRewardedAvailable;
  Core::Base::OutputCorePort OnRewardedNotReady;
  Core::Base::OutputCorePort OnRewardedDisplayed;
  Core::Base::OutputCorePort OnRewardedFailedToDisplay;
  Core::Base::OutputCorePort OnRewardedClicked;
  Core::Base::OutputCorePort OnRewardedDismissed;
  Core::Base::OutputCorePort OnRewardedReceiveReward;
  Core::Base::OutputCorePort OnRewardedReceiveRewardClicked;
  Core::Base::OutputCorePort OnRewardedHidden;
  Core::Base::OutputCorePort OnRewardedWatched;

  ~ShowRewarded() override;
  bool IsShowing() const { return _listening; }
  bool AlreadyNotReady() const { return _alreadyNotReady; }

  static void Reflect(Core::Base::NodeBuilder<ShowRewarded>& t);

 protected:
  bool Action() override;

 private:
  void Listen();
  void StopListening();
  void OnFailed();
  void OnClicked();
  void OnDismissed();
  void OnDisplayed();
  void OnReceived();
  void OnHidden();

  bool _clicked = false;
  bool _dismissed = false;
  bool _alreadyNotReady = false;
  bool _listening = false;
};

}  // namespace Vorn::KelvoAnalytics::Actions::MaxSdkActions
