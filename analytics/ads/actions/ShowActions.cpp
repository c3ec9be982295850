// The two show actions.
#include "analytics/ads/actions/CanShowInterstitialCondition.h"
#include "analytics/ads/actions/ShowInterstitial.h"
#include "analytics/ads/actions/ShowRewarded.h"
#include "analytics/ads/components/MaxSdkComponent.h"
#include "analytics/sdk/Services.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"

namespace Vorn::KelvoAnalytics::Actions::MaxSdkActions {

namespace {

using Components::MaxSdkComponent;
using Engine::Callback;

constexpr const char* Group = "Kelvo Analytics/MaxSDK";

// A null component counts as not ready, which is what lets both Action methods read the
// component's unit id after a yes without a null check of their own. A format other than
// Interstitial reads the rewarded unit id, so another format would need its own branch.
bool Ready(Sdk::AdFormat format, const MaxSdkComponent* component) {
  if (!component) return false;
  const std::string& unit =
      format == Sdk::AdFormat::Interstitial ? component->interstitialAdUnitId : component->rewardedAdUnitId;
  return Sdk::Services::Current().Ads().IsAdReady(format, unit);
}

}  // namespace

// --- ShowInterstitial --------------------------------------------------------------------

ShowInterstitial::~ShowInterstitial() {
  // The relay lists are static and outlive the node, so its callbacks must leave them before it is
  // destroyed.
  StopListening();
}

// Each Add needs a Remove in StopListening with the same method and node, or that callback stays
// in the list after the show ends.
void ShowInterstitial::Listen() {
  MaxSdkComponent::onInterstitialFailedToDisplay.Add(Callback::Bind<&ShowInterstitial::OnFailed>(this));
  MaxSdkComponent::onInterstitialClicked.Add(Callback::Bind<&ShowInterstitial::OnClicked>(this));
  MaxSdkComponent::onInterstitialHidden.Add(Callback::Bind<&ShowInterstitial::OnHidden>(this));
  MaxSdkComponent::onInterstitialDisplayed.Add(Callback::Bind<&ShowInterstitial::OnDisplayed>(this));
  _listening = true;
}

void ShowInterstitial::StopListening() {
  // The flag turns a repeated call into a no-op, so the destructor, Action and the ending handlers
  // can call this without knowing whether a show is still being followed.
  if (!_listening) return;
  MaxSdkComponent::onInterstitialFailedToDisplay.Remove(Callback::Bind<&ShowInterstitial::OnFailed>(this));
  MaxSdkComponent::onInterstitialClicked.Remove(Callback::Bind<&ShowInterstitial::OnClicked>(this));
  MaxSdkComponent::onInterstitialHidden.Remove(Callback::Bind<&ShowInterstitial::OnHidden>(this));
  MaxSdkComponent::onInterstitialDisplayed.Remove(Callback::Bind<&ShowInterstitial::OnDisplayed>(this));
  _listening = false;
}

bool ShowInterstitial::Action() {
  // Cleared before the readiness test, so a click or display from the previous show cannot decide
  // the ports of this one.
  _clicked = _displayed = false;
  MaxSdkComponent* component = MaxSdkComponent::instance.Get();
  if (!component) {
    Engine::Log::Warning("ShowInterstitial: no MaxSdkComponent has run Init; the interstitial is not ready");
  }
  if (Ready(Sdk::AdFormat::Interstitial, component)) {
    // A node shown again while its advert is still up listens once, not twice.
    StopListening();
    // Listening starts before ShowAd, so a callback raised during that call is already heard.
    Listen();
    OnInterstitialAvailable.Invoke();
    Sdk::Services::Current().Ads().ShowAd(Sdk::AdFormat::Interstitial, component->interstitialAdUnitId);
  } else {
    OnInterstitialNotReady.Invoke();
  }
  return true;
}

// Stops listening before firing, so a new show started from this port keeps its listeners; in the
// reverse order they would be removed right after being added.
void ShowInterstitial::OnFailed() {
  StopListening();
  OnInterstitialFailedToDisplay.Invoke();
}

void ShowInterstitial::OnClicked() {
  // Only recorded here; the port is chosen when the advert closes.
  _clicked = true;
}

void ShowInterstitial::OnDisplayed() {
  _displayed = true;
}

// A displayed and clicked advert fires Displayed, Clicked, Hidden; one displayed without a click
// fires Displayed, Watched, Hidden. Watched therefore means only that no click was heard, and it
// fires even when no display callback came.
void ShowInterstitial::OnHidden() {
  StopListening();
  if (_displayed) OnInterstitialDisplayed.Invoke();
  if (_clicked) {
    OnInterstitialClicked.Invoke();
  } else {
    OnInterstitialWatched.Invoke();
  }
  OnInterstitialHidden.Invoke();
}

void ShowInterstitial::Reflect(Core::Base::NodeBuilder<ShowInterstitial>& t) {
  t.Base<Core::Base::CoreAction>().Group(Group);
  t.Output<&ShowInterstitial::OnInterstitialAvailable>("OnInterstitialAvailable");
  t.Output<&ShowInterstitial::OnInterstitialNotReady>("OnInterstitialNotReady");
  t.Output<&ShowInterstitial::OnInterstitialDisplayed>("OnInterstitialDisplayed");
  t.Output<&ShowInterstitial::OnInterstitialFailedToDisplay>("OnInterstitialFailedToDisplay");
  t.Output<&ShowInterstitial::OnInterstitialClicked>("OnInterstitialClicked");
  t.Output<&ShowInterstitial::OnInterstitialHidden>("OnInterstitialHidden");
  t.Output<&ShowInterstitial::OnInterstitialWatched>("OnInterstitialWatched");
  t.Field("_clicked", &ShowInterstitial::_clicked).Private();
  t.Field("_displayed", &ShowInterstitial::_displayed).Private();
  t.Internal(&ShowInterstitial::_listening);
}

// --- ShowRewarded ------------------------------------------------------------------------

ShowRewarded::~ShowRewarded() {
  StopListening();
}

void ShowRewarded::Listen() {
  MaxSdkComponent::onRewardedAdFailedToDisplay.Add(Callback::Bind<&ShowRewarded::OnFailed>(this));
  MaxSdkComponent::onRewardedAdClicked.Add(Callback::Bind<&ShowRewarded::OnClicked>(this));
  MaxSdkComponent::onRewardedAdDismissed.Add(Callback::Bind<&ShowRewarded::OnDismissed>(this));
  MaxSdkComponent::onRewardedAdDisplayed.Add(Callback::Bind<&ShowRewarded::OnDisplayed>(this));
  MaxSdkComponent::onRewardedAdReceivedReward.Add(Callback::Bind<&ShowRewarded::OnReceived>(this));
  MaxSdkComponent::onRewardedAdHidden.Add(Callback::Bind<&ShowRewarded::OnHidden>(this));
  _listening = true;
}

void ShowRewarded::StopListening() {
  // Cleared ahead of the early return, so even a call with no listeners in place lets
  // OnRewardedNotReady fire again.
  _alreadyNotReady = false;
  if (!_listening) return;
  MaxSdkComponent::onRewardedAdFailedToDisplay.Remove(Callback::Bind<&ShowRewarded::OnFailed>(this));
  MaxSdkComponent::onRewardedAdClicked.Remove(Callback::Bind<&ShowRewarded::OnClicked>(this));
  MaxSdkComponent::onRewardedAdDismissed.Remove(Callback::Bind<&ShowRewarded::OnDismissed>(this));
  MaxSdkComponent::onRewardedAdDisplayed.Remove(Callback::Bind<&ShowRewarded::OnDisplayed>(this));
  MaxSdkComponent::onRewardedAdReceivedReward.Remove(Callback::Bind<&ShowRewarded::OnReceived>(this));
  MaxSdkComponent::onRewardedAdHidden.Remove(Callback::Bind<&ShowRewarded::OnHidden>(this));
  _listening = false;
}

bool ShowRewarded::Action() {
  _clicked = _dismissed = false;
  MaxSdkComponent* component = MaxSdkComponent::instance.Get();
  if (Ready(Sdk::AdFormat::Rewarded, component)) {
    // A node shown again while its advert is still up listens once, not twice.
    StopListening();
    Listen();
    const Engine::Application* app = _core->App();
    // A rewarded video counts as an interstitial for pacing: both shared offsets move to now. With
    // the default settings, the next interstitial waits for three more levels, or for 180 seconds
    // and at least one more level. Without an application the clock is taken as 0.
    CanShowInterstitialCondition::Reset(app ? app->GetTime().GameTime() : 0.0);
    // Must follow StopListening, which clears the flag. While this show is followed, another run
    // that finds no video ready stays silent.
    _alreadyNotReady = true;
    OnRewardedAvailable.Invoke();
    Sdk::Services::Current().Ads().ShowAd(Sdk::AdFormat::Rewarded, component->rewardedAdUnitId);
  } else if (!_alreadyNotReady) {
    if (!component) Engine::Log::Warning("ShowRewarded: no MaxSdkComponent has run Init; the video is not ready");
    // Set before the port fires, so a chain that leads from the port back into this action does
    // not fire it again. Three runs in a row with no video ready give one warning at most and one
    // OnRewardedNotReady.
    _alreadyNotReady = true;
    OnRewardedNotReady.Invoke();
  }
  return true;
}

void ShowRewarded::OnFailed() {
  StopListening();
  OnRewardedFailedToDisplay.Invoke();
}

void ShowRewarded::OnClicked() {
  _clicked = true;
}

void ShowRewarded::OnDismissed() {
  _dismissed = true;
}

void ShowRewarded::OnDisplayed() {
  // Passed on at once, unlike the interstitial's display, which is held until the close.
  OnRewardedDisplayed.Invoke();
}

// The reward ends the show for this node: it has stopped listening by the time a later close is
// relayed, so OnHidden does not run and OnRewardedHidden does not fire after a reward.
void ShowRewarded::OnReceived() {
  StopListening();
  if (_clicked) {
    OnRewardedReceiveRewardClicked.Invoke();
  } else {
    OnRewardedReceiveReward.Invoke();
  }
}

// Handles a close that no reward preceded. A click alone gives OnRewardedClicked, a click with a
// dismissal OnRewardedWatched, a dismissal alone OnRewardedDismissed, and neither gives just the
// final OnRewardedHidden. The component relays the dismissal before the hidden event, so
// _dismissed is already set here on an ordinary close.
void ShowRewarded::OnHidden() {
  StopListening();
  if (_clicked && !_dismissed) {
    OnRewardedClicked.Invoke();
  } else if (_clicked && _dismissed) {
    OnRewardedWatched.Invoke();
  } else if (_dismissed) {
    OnRewardedDismissed.Invoke();
  }
  OnRewardedHidden.Invoke();
}

void ShowRewarded::Reflect(Core::Base::NodeBuilder<ShowRewarded>& t) {
  t.Base<Core::Base::CoreAction>().Group(Group);
  t.Field("_core", &ShowRewarded::_core).Private();
  t.Output<&ShowRewarded::OnRewardedAvailable>("OnRewardedAvailable");
  t.Output<&ShowRewarded::OnRewardedNotReady>("OnRewardedNotReady");
  t.Output<&ShowRewarded::OnRewardedDisplayed>("OnRewardedDisplayed");
  t.Output<&ShowRewarded::OnRewardedFailedToDisplay>("OnRewardedFailedToDisplay");
  t.Output<&ShowRewarded::OnRewardedClicked>("OnRewardedClicked");
  t.Output<&ShowRewarded::OnRewardedDismissed>("OnRewardedDismissed");
  t.Output<&ShowRewarded::OnRewardedReceiveReward>("OnRewardedReceiveReward");
  t.Output<&ShowRewarded::OnRewardedReceiveRewardClicked>("OnRewardedReceiveRewardClicked");
  t.Output<&ShowRewarded::OnRewardedHidden>("OnRewardedHidden");
  t.Output<&ShowRewarded::OnRewardedWatched>("OnRewardedWatched");
  t.Field("_clicked", &ShowRewarded::_clicked).Private();
  t.Field("_dismissed", &ShowRewarded::_dismissed).Private();
  t.Field("_alreadyNotReady", &ShowRewarded::_alreadyNotReady).Private();
  t.Internal(&ShowRewarded::_listening);
}

}  // namespace Vorn::KelvoAnalytics::Actions::MaxSdkActions
