/*
 * Starts the ad mediation SDK, requests the enabled ad formats and relays the SDK's callbacks to
 * static lists that the show actions listen to. Init publishes the component as `instance`, then
 * either starts the SDK, whose answer leads to Initialize and SetUpFormats, or takes over one
 * already running. MaxSdkHandlers subscribes once per format and forwards events to a single
 * handling component, whose methods log, request further ads and invoke the relays. The lists,
 * `instance`, the handler and the banner flag belong to the process, not to one component.
 */
#include "analytics/ads/components/MaxSdkComponent.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "analytics/sdk/Services.h"
#include "analytics/services/GDPRService.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"

namespace Vorn::KelvoAnalytics::Components {

using Sdk::AdEvent;
using Sdk::AdFormat;
using Sdk::AdFormatCallbacks;

// Shared by all components, so a banner view made by one is not created again by the next.
bool MaxSdkComponent::bannerInitialized = false;
// The last component to run Init. It can differ from the handler in MaxSdkHandlers, which stays
// with an earlier component as long as that one exists.
Engine::Ref<MaxSdkComponent> MaxSdkComponent::instance;
Engine::CallbackList MaxSdkComponent::onInterstitialLoaded;
Engine::CallbackList MaxSdkComponent::onInterstitialFailed;
Engine::CallbackList MaxSdkComponent::onInterstitialFailedToDisplay;
Engine::CallbackList MaxSdkComponent::onInterstitialClicked;
Engine::CallbackList MaxSdkComponent::onInterstitialHidden;
Engine::CallbackList MaxSdkComponent::onInterstitialDisplayed;
Engine::CallbackList MaxSdkComponent::onRewardedAdLoaded;
Engine::CallbackList MaxSdkComponent::onRewardedAdFailed;
Engine::CallbackList MaxSdkComponent::onRewardedAdFailedToDisplay;
Engine::CallbackList MaxSdkComponent::onRewardedAdClicked;
Engine::CallbackList MaxSdkComponent::onRewardedAdDismissed;
Engine::CallbackList MaxSdkComponent::onRewardedAdDisplayed;
Engine::CallbackList MaxSdkComponent::onRewardedAdReceivedReward;
Engine::CallbackList MaxSdkComponent::onRewardedAdHidden;
Engine::CallbackList MaxSdkComponent::onBannerLoaded;
Engine::CallbackList MaxSdkComponent::onBannerClicked;

// The one set of SDK subscriptions of the run, made when a format is first set up: each
// callback goes to the component that handles them (`handler`), or nowhere while there is
// none. When the SDK itself is replaced (a test installs another), its subscriptions go with
// it and the next set-up makes them afresh.
struct MaxSdkHandlers {
  static Engine::Ref<MaxSdkComponent>& Handler() {
    static Engine::Ref<MaxSdkComponent> handler;
    return handler;
  }
  struct Subscriptions {
    // Only compared by address to notice a replaced SDK; it is not used to call it.
    const Sdk::AdMediationSdk* sdk = nullptr;
    std::array<bool, Sdk::AdFormatCount> formats{};
  };
  static Subscriptions& Made() {
    static Subscriptions made;
    return made;
  }

  template <void (MaxSdkComponent::*Handle)(const AdEvent&)>
  static void Forward(void*, const AdEvent& event) {
    // The handler is looked up at every event, so pointing Handler() at another component
    // redirects all existing subscriptions without touching the SDK's lists.
    if (MaxSdkComponent* component = Handler().Get()) (component->*Handle)(event);
  }
  template <void (MaxSdkComponent::*Handle)(const AdEvent&)>
  static void Subscribe(Sdk::AdEventList& list) {
    // The method is a template argument and the context is null, so the SDK's list holds no
    // pointer to a component and nothing has to be removed when one is destroyed.
    list.Add(Sdk::AdEventList::Listener::FromRaw(nullptr, &Forward<Handle>));
  }

  // Whether the format still needs its subscriptions on `sdk`; marks them made. The first
  // component to subscribe becomes the handler.
  static bool NeedsSubscribing(MaxSdkComponent& component, const Sdk::AdMediationSdk& sdk, AdFormat format) {
    // On a new SDK, the first call for Interstitial returns true and the second false, while
    // Rewarded still gets its own true. A different SDK address clears the flags of every format
    // at once.
    auto& made = Made();
    if (made.sdk != &sdk) made = {&sdk, {}};
    if (!Handler()) Handler().Reset(&component);
    bool& done = made.formats[static_cast<std::size_t>(format)];
    if (done) return false;
    done = true;
    return true;
  }
  static bool AnySubscribed(const Sdk::AdMediationSdk& sdk) {
    const auto& made = Made();
    // The address is compared first, so flags recorded for a replaced SDK do not count as
    // subscriptions on this one.
    return made.sdk == &sdk && std::any_of(made.formats.begin(), made.formats.end(), [](bool b) { return b; });
  }
};

namespace {

// Looked up on each call rather than kept, so the component follows the services when they are
// replaced.
Sdk::AdMediationSdk& Ads() {
  return Sdk::Services::Current().Ads();
}

// A format is set up only when it is switched on and also has a unit id.
bool Usable(bool flag, const std::string& unitId) {
  return flag && !unitId.empty();
}

}  // namespace

void MaxSdkComponent::ResetProcessState() {
  bannerInitialized = false;
  instance.Reset();
  for (Engine::CallbackList* list :
       {&onInterstitialLoaded, &onInterstitialFailed, &onInterstitialFailedToDisplay, &onInterstitialClicked,
        &onInterstitialHidden, &onInterstitialDisplayed, &onRewardedAdLoaded, &onRewardedAdFailed,
        &onRewardedAdFailedToDisplay, &onRewardedAdClicked, &onRewardedAdDismissed, &onRewardedAdDisplayed,
        &onRewardedAdReceivedReward, &onRewardedAdHidden, &onBannerLoaded, &onBannerClicked}) {
    list->Clear();
  }
  MaxSdkHandlers::Handler().Reset();
  // This forgets the record but removes nothing from the SDK's own lists. The layer's
  // ResetProcessState resets the services after it.
  MaxSdkHandlers::Made() = {};
}

// The wait doubles up to a ceiling: 1 attempt gives 2 seconds, 3 give 8, 6 give 64, and 100 still
// give 64.
float MaxSdkComponent::RetryDelay(std::int32_t attempts) {
  const double seconds = std::pow(2.0, std::min(6, attempts));
  return static_cast<float>(seconds);
}

void MaxSdkComponent::Debug(const std::string& line) const {
  if (reportInDebugLog) Engine::Log::Info(line);
}

// --- start-up ----------------------------------------------------------------------------

void MaxSdkComponent::Init() {
  // Set before any port or event fires, so whatever reacts to the start-up already finds this
  // component.
  instance.Reset(this);
  // onInterstitialClicked and onRewardedAdHidden keep their listeners.
  for (Engine::CallbackList* list :
       {&onInterstitialLoaded, &onInterstitialFailed, &onInterstitialFailedToDisplay, &onInterstitialHidden,
        &onInterstitialDisplayed, &onRewardedAdLoaded, &onRewardedAdFailed, &onRewardedAdFailedToDisplay,
        &onRewardedAdDisplayed, &onRewardedAdClicked, &onRewardedAdDismissed, &onRewardedAdReceivedReward,
        &onBannerLoaded, &onBannerClicked}) {
    // Listeners added before Init are dropped here, so code that wants these relays has to
    // subscribe after it.
    list->Clear();
  }
  if (Engine::Application* app = App()) Sdk::SdkPump::Of(*app);
  auto& sdk = Ads();
  // With the SDK already running, the key, the consent and the start are skipped and the outcome
  // is announced within this call. The port fires before the event here, while Initialize fires
  // them the other way round, so listeners cannot count on one order.
  if (sdk.IsInitialized()) {
    TakeOverCallbacks();
    OnInitialize.Invoke();
    onInitialized.Invoke();
    return;
  }
  sdk.SetSdkKey(maxSdkKey);
  // The SDK hears the player's recorded answer before it starts, in every run.
  if (const auto answer = Services::GDPRService::StoredAnswer()) sdk.SetHasUserConsent(*answer);
  // The SDK may answer after this component is gone. The reference is checked at that moment, and
  // a missing component means that no format is set up until another component runs Init.
  sdk.Initialized.Add(Engine::Delegate<const Sdk::SdkConfiguration&>::From(
      [self = Engine::Ref<MaxSdkComponent>(this)](const Sdk::SdkConfiguration& configuration) {
        if (MaxSdkComponent* component = self.Get()) component->Initialize(configuration);
      }));
  if (initDebugger) {
    // Added separately and without a component reference, so the debugger opens even if the
    // component that asked for it no longer exists.
    sdk.Initialized.Add(Engine::Delegate<const Sdk::SdkConfiguration&>::From(
        [](const Sdk::SdkConfiguration&) { Ads().ShowMediationDebugger(); }));
  }
  sdk.Initialize();
  Debug("MaxSdkSystem Configured");
}

void MaxSdkComponent::Initialize(const Sdk::SdkConfiguration&) {
  // The formats come first, so listeners of the two announcements below find the loads already
  // requested.
  SetUpFormats();
  Debug("Max SDK Initialized");
  onInitialized.Invoke();
  OnInitialize.Invoke();
}

void MaxSdkComponent::SetUpFormats() {
  if (Usable(interstitial, interstitialAdUnitId)) InitializeInterstitialAds();
  if (Usable(reward, rewardedAdUnitId)) InitializeRewardedAds();
  if (Usable(rewardedInterstitial, rewardedInterstitialAdUnitId)) InitializeRewardedInterstitialAds();
  // The banner goes on screen as soon as it is set up, whereas the MRec view below is only created
  // and waits for ToggleMRecVisibility.
  if (Usable(banner, bannerAdUnitId)) {
    InitializeBannerAds();
    Ads().ShowAdView(AdFormat::Banner, bannerAdUnitId);
  }
  if (Usable(mRec, mRecAdUnitId)) InitializeMRecAds();
}

// Decides who handles SDK events when the SDK was started earlier. A living handler, whether this
// component or another, keeps the role; with no subscriptions yet, everything is set up from the
// start; if subscriptions exist but their handler is gone, this component steps in.
void MaxSdkComponent::TakeOverCallbacks() {
  auto& handler = MaxSdkHandlers::Handler();
  if (handler && handler.Get() != this) return;
  if (!MaxSdkHandlers::AnySubscribed(Ads())) {
    // The component that started the SDK went before it was ready: nothing was set up.
    SetUpFormats();
    return;
  }
  if (handler.Get() == this) return;
  handler.Reset(this);
  auto& sdk = Ads();
  // Events that arrived while there was no handler were dropped, including failed loads that would
  // have been retried. Each usable full-screen format without a ready ad is therefore requested
  // again, and a ready one is left alone.
  if (Usable(interstitial, interstitialAdUnitId) && !sdk.IsAdReady(AdFormat::Interstitial, interstitialAdUnitId)) {
    LoadInterstitial();
  }
  if (Usable(reward, rewardedAdUnitId) && !sdk.IsAdReady(AdFormat::Rewarded, rewardedAdUnitId)) LoadRewardedAd();
  if (Usable(rewardedInterstitial, rewardedInterstitialAdUnitId) &&
      !sdk.IsAdReady(AdFormat::RewardedInterstitial, rewardedInterstitialAdUnitId)) {
    LoadRewardedInterstitialAd();
  }
}

// --- formats -----------------------------------------------------------------------------

void MaxSdkComponent::InitializeInterstitialAds() {
  auto& sdk = Ads();
  // Subscribing precedes the load so that its result is heard. On a later call for the same SDK
  // the block is skipped and only the load is requested.
  if (MaxSdkHandlers::NeedsSubscribing(*this, sdk, AdFormat::Interstitial)) {
    auto& callbacks = sdk.Callbacks(AdFormat::Interstitial);
    MaxSdkHandlers::Subscribe<&MaxSdkComponent::OnInterstitialLoaded>(callbacks.Loaded);
    MaxSdkHandlers::Subscribe<&MaxSdkComponent::OnInterstitialLoadFailed>(callbacks.LoadFailed);
    MaxSdkHandlers::Subscribe<&MaxSdkComponent::OnInterstitialDisplayFailed>(callbacks.DisplayFailed);
    MaxSdkHandlers::Subscribe<&MaxSdkComponent::OnInterstitialClicked>(callbacks.Clicked);
    MaxSdkHandlers::Subscribe<&MaxSdkComponent::OnInterstitialHidden>(callbacks.Hidden);
    MaxSdkHandlers::Subscribe<&MaxSdkComponent::OnInterstitialDisplayed>(callbacks.Displayed);
    MaxSdkHandlers::Subscribe<&MaxSdkComponent::ReportRevenue>(callbacks.RevenuePaid);
  }
  LoadInterstitial();
  Debug("Initialize Interstitial Ads");
}

void MaxSdkComponent::InitializeRewardedAds() {
  auto& sdk = Ads();
  if (MaxSdkHandlers::NeedsSubscribing(*this, sdk, AdFormat::Rewarded)) {
    auto& callbacks = sdk.Callbacks(AdFormat::Rewarded);
    MaxSdkHandlers::Subscribe<&MaxSdkComponent::OnRewardedLoaded>(callbacks.Loaded);
    MaxSdkHandlers::Subscribe<&MaxSdkComponent::OnRewardedLoadFailed>(callbacks.LoadFailed);
    MaxSdkHandlers::Subscribe<&MaxSdkComponent::OnRewardedDisplayFailed>(callbacks.DisplayFailed);
    MaxSdkHandlers::Subscribe<&MaxSdkComponent::OnRewardedDisplayed>(callbacks.Displayed);
    MaxSdkHandlers::Subscribe<&MaxSdkComponent::OnRewardedClicked>(callbacks.Clicked);
    // The one hidden callback drives two handlers, the dismissed relay first.
    MaxSdkHandlers::Subscribe<&MaxSdkComponent::OnRewardedDismissed>(callbacks.Hidden);
    MaxSdkHandlers::Subscribe<&MaxSdkComponent::OnRewardedReceivedReward>(callbacks.ReceivedReward);
    // Must stay after the dismissed subscription: ShowRewarded sets _dismissed from the first
    // relay and reads it on the second. Swapped, a plain close would fire OnRewardedHidden without
    // OnRewardedDismissed, and a clicked one would come out as OnRewardedClicked instead of
    // OnRewardedWatched.
    MaxSdkHandlers::Subscribe<&MaxSdkComponent::OnRewardedHidden>(callbacks.Hidden);
    MaxSdkHandlers::Subscribe<&MaxSdkComponent::ReportRevenue>(callbacks.RevenuePaid);
  }
  LoadRewardedAd();
  Debug("Initialize Rewarded Ads");
}

void MaxSdkComponent::InitializeRewardedInterstitialAds() {
  auto& sdk = Ads();
  if (MaxSdkHandlers::NeedsSubscribing(*this, sdk, AdFormat::RewardedInterstitial)) {
    auto& callbacks = sdk.Callbacks(AdFormat::RewardedInterstitial);
    MaxSdkHandlers::Subscribe<&MaxSdkComponent::OnRewardedInterstitialLoaded>(callbacks.Loaded);
    MaxSdkHandlers::Subscribe<&MaxSdkComponent::OnRewardedInterstitialLoadFailed>(callbacks.LoadFailed);
    MaxSdkHandlers::Subscribe<&MaxSdkComponent::OnRewardedInterstitialDisplayed>(callbacks.Displayed);
    MaxSdkHandlers::Subscribe<&MaxSdkComponent::OnRewardedInterstitialClicked>(callbacks.Clicked);
    MaxSdkHandlers::Subscribe<&MaxSdkComponent::OnRewardedInterstitialDisplayFailed>(callbacks.DisplayFailed);
    MaxSdkHandlers::Subscribe<&MaxSdkComponent::OnRewardedInterstitialHidden>(callbacks.Hidden);
    MaxSdkHandlers::Subscribe<&MaxSdkComponent::OnRewardedInterstitialRevenuePaid>(callbacks.RevenuePaid);
  }
  LoadRewardedInterstitialAd();
}

void MaxSdkComponent::InitializeBannerAds() {
  // The first caller fixes the unit id and position of the banner; later calls, from any
  // component, change nothing until the flag is reset.
  if (bannerInitialized) return;
  bannerInitialized = true;
  auto& sdk = Ads();
  sdk.CreateAdView(AdFormat::Banner, bannerAdUnitId, bannerPosition);
  sdk.SetAdViewBackgroundColor(AdFormat::Banner, bannerAdUnitId, {0, 0, 0, 1});
  if (MaxSdkHandlers::NeedsSubscribing(*this, sdk, AdFormat::Banner)) {
    auto& callbacks = sdk.Callbacks(AdFormat::Banner);
    MaxSdkHandlers::Subscribe<&MaxSdkComponent::OnBannerLoadedEvent>(callbacks.Loaded);
    MaxSdkHandlers::Subscribe<&MaxSdkComponent::OnBannerClickedEvent>(callbacks.Clicked);
    MaxSdkHandlers::Subscribe<&MaxSdkComponent::ReportRevenue>(callbacks.RevenuePaid);
  }
  Debug("Initialize Banner Ads");
}

void MaxSdkComponent::InitializeMRecAds() {
  auto& sdk = Ads();
  sdk.CreateAdView(AdFormat::MRec, mRecAdUnitId, Sdk::AdViewPosition::BottomCenter);
  // Only revenue is listened to: this format has no relays, and a failed load is not retried from
  // here.
  if (MaxSdkHandlers::NeedsSubscribing(*this, sdk, AdFormat::MRec)) {
    MaxSdkHandlers::Subscribe<&MaxSdkComponent::ReportRevenue>(sdk.Callbacks(AdFormat::MRec).RevenuePaid);
  }
}

// Ignores the `banner` flag but still needs a unit id. The result says whether the SDK was
// initialised, not whether a banner appeared: with an empty id it returns true and shows nothing.
bool MaxSdkComponent::ForceInitializeBannerAds() {
  auto& sdk = Ads();
  if (!sdk.IsInitialized()) return false;
  if (!bannerAdUnitId.empty()) {
    InitializeBannerAds();
    sdk.ShowAdView(AdFormat::Banner, bannerAdUnitId);
  }
  return true;
}

void MaxSdkComponent::LoadInterstitial() {
  Ads().LoadAd(AdFormat::Interstitial, interstitialAdUnitId);
}

void MaxSdkComponent::LoadRewardedAd() {
  Ads().LoadAd(AdFormat::Rewarded, rewardedAdUnitId);
}

void MaxSdkComponent::LoadRewardedInterstitialAd() {
  Ads().LoadAd(AdFormat::RewardedInterstitial, rewardedInterstitialAdUnitId);
}

void MaxSdkComponent::ShowRewardedInterstitialAd() {
  auto& sdk = Ads();
  // When no ad is ready the call ends silently, with no log line or event for the caller.
  if (sdk.IsAdReady(AdFormat::RewardedInterstitial, rewardedInterstitialAdUnitId)) {
    sdk.ShowAd(AdFormat::RewardedInterstitial, rewardedInterstitialAdUnitId);
  }
}

void MaxSdkComponent::ToggleMRecVisibility() {
  // The state is this component's own flag, not read from the SDK, so showing or hiding the view
  // by another route would put the two out of step.
  if (_isMRecShowing) {
    Ads().HideAdView(AdFormat::MRec, mRecAdUnitId);
  } else {
    Ads().ShowAdView(AdFormat::MRec, mRecAdUnitId);
  }
  _isMRecShowing = !_isMRecShowing;
}

// `attempts` refers to the failing format's own counter, so formats back off separately. A first
// failure raises it from 0 to 1 and reloads after 2 seconds, the second after 4, and from the
// sixth on after 64. The check stops the counter at its maximum, as signed overflow is undefined.
void MaxSdkComponent::ScheduleReload(std::int32_t& attempts, void (MaxSdkComponent::*load)()) {
  if (attempts < std::numeric_limits<std::int32_t>::max()) ++attempts;
  CallLater(RetryDelay(attempts), [this, load] { (this->*load)(); });
}

void MaxSdkComponent::ReportRevenue(const AdEvent& event) {
  // Exactly -1 is skipped; any other amount, zero included, is reported.
  if (event.info.revenue == -1.0) return;
  const Sdk::RevenueParameters parameters{
      {"adUnitIdentifier", event.info.adUnitIdentifier}, {"currency", std::string("USD")},
      {"networkName", event.info.networkName},           {"value", event.info.revenue},
      {"location", Ads().Configuration().countryCode},
  };
  Sdk::Services::Current().Revenue().LogEvent(Sdk::RevenueSdk::PurchaseEvent, parameters);
}

// --- interstitial ------------------------------------------------------------------------

void MaxSdkComponent::OnInterstitialLoaded(const AdEvent&) {
  Debug("Interstitial loaded");
  // A success ends the back-off, so the next failure waits 2 seconds again.
  _interstitialRetryAttempt = 0;
  onInterstitialLoaded.Invoke();
}

void MaxSdkComponent::OnInterstitialLoadFailed(const AdEvent& event) {
  Debug("Interstitial failed to load with error: " + event.error.message);
  // While the SDK is not initialised the failure is counted but no reload is scheduled. The count
  // still lengthens a later wait: if it stands at 2 afterwards, the next scheduled reload comes
  // after 8 seconds.
  if (Ads().IsInitialized()) {
    ScheduleReload(_interstitialRetryAttempt, &MaxSdkComponent::LoadInterstitial);
  } else if (_interstitialRetryAttempt < std::numeric_limits<std::int32_t>::max()) {
    ++_interstitialRetryAttempt;
  }
  onInterstitialFailed.Invoke();
}

void MaxSdkComponent::OnInterstitialDisplayFailed(const AdEvent& event) {
  Debug("Interstitial failed to display with error: " + event.error.message);
  // The replacement is requested before the relay runs, so the request is already made when
  // ShowInterstitial ends its show and fires its failure port.
  LoadInterstitial();
  onInterstitialFailedToDisplay.Invoke();
}

void MaxSdkComponent::OnInterstitialClicked(const AdEvent&) {
  Debug("Interstitial clicked");
  LoadInterstitial();
  onInterstitialClicked.Invoke();
}

void MaxSdkComponent::OnInterstitialHidden(const AdEvent&) {
  Debug("Interstitial hidden");
  LoadInterstitial();
  onInterstitialHidden.Invoke();
}

// Display, click and close each request the next interstitial, so one show can lead to three load
// requests.
void MaxSdkComponent::OnInterstitialDisplayed(const AdEvent&) {
  Debug("MaxSDK: Interstitial displayed");
  LoadInterstitial();
  onInterstitialDisplayed.Invoke();
}

// --- rewarded ----------------------------------------------------------------------------

void MaxSdkComponent::OnRewardedLoaded(const AdEvent&) {
  Debug("Rewarded ad loaded");
  _rewardedRetryAttempt = 0;
  onRewardedAdLoaded.Invoke();
}

void MaxSdkComponent::OnRewardedLoadFailed(const AdEvent& event) {
  Debug("Rewarded ad failed to load with error code: " + event.error.ToString());
  // Scheduled without asking whether the SDK is initialised, unlike the interstitial's failure.
  ScheduleReload(_rewardedRetryAttempt, &MaxSdkComponent::LoadRewardedAd);
  onRewardedAdFailed.Invoke();
}

void MaxSdkComponent::OnRewardedDisplayFailed(const AdEvent& event) {
  Debug("Rewarded ad failed to display with error code: " + event.error.ToString());
  LoadRewardedAd();
  onRewardedAdFailedToDisplay.Invoke();
}

void MaxSdkComponent::OnRewardedDisplayed(const AdEvent&) {
  Debug("Rewarded ad displayed");
  // No load is requested on display or click; a rewarded video is replaced after its close or a
  // display failure.
  onRewardedAdDisplayed.Invoke();
}

void MaxSdkComponent::OnRewardedClicked(const AdEvent&) {
  Debug("Rewarded ad clicked");
  onRewardedAdClicked.Invoke();
}

// First of the two handlers of the hidden callback. The next video is requested after this relay
// but before OnRewardedHidden runs, so listeners of the hidden relay act with the request already
// made.
void MaxSdkComponent::OnRewardedDismissed(const AdEvent&) {
  Debug("Rewarded ad dismissed");
  onRewardedAdDismissed.Invoke();
  LoadRewardedAd();
}

void MaxSdkComponent::OnRewardedReceivedReward(const AdEvent&) {
  Debug("Rewarded ad received reward");
  // ShowRewarded stops listening during this relay, so one show gives its node at most one reward.
  onRewardedAdReceivedReward.Invoke();
}

void MaxSdkComponent::OnRewardedHidden(const AdEvent&) {
  Debug("Rewarded ad hidden reward");
  onRewardedAdHidden.Invoke();
}

// --- rewarded interstitial: logged always, no relays ------------------------------------

void MaxSdkComponent::OnRewardedInterstitialLoaded(const AdEvent&) {
  Engine::Log::Info("Rewarded interstitial ad loaded");
  // This format keeps its own counter, so its successes and failures do not affect the waits of
  // the other two.
  _rewardedInterstitialRetryAttempt = 0;
}

void MaxSdkComponent::OnRewardedInterstitialLoadFailed(const AdEvent& event) {
  Engine::Log::Info("Rewarded interstitial ad failed to load with error: " + event.error.ToString());
  ScheduleReload(_rewardedInterstitialRetryAttempt, &MaxSdkComponent::LoadRewardedInterstitialAd);
}

void MaxSdkComponent::OnRewardedInterstitialDisplayed(const AdEvent&) {
  Engine::Log::Info("Rewarded interstitial ad displayed");
}

void MaxSdkComponent::OnRewardedInterstitialClicked(const AdEvent&) {
  Engine::Log::Info("Rewarded interstitial ad clicked");
}

void MaxSdkComponent::OnRewardedInterstitialDisplayFailed(const AdEvent& event) {
  Engine::Log::Info("Rewarded interstitial ad failed to display with error: " + event.error.ToString());
  // A display failure and a close both request the next ad directly, without the back-off that
  // follows a failed load.
  LoadRewardedInterstitialAd();
}

void MaxSdkComponent::OnRewardedInterstitialHidden(const AdEvent&) {
  Engine::Log::Info("Rewarded interstitial ad dismissed");
  LoadRewardedInterstitialAd();
}

void MaxSdkComponent::OnRewardedInterstitialRevenuePaid(const AdEvent&) {
  Engine::Log::Info("Rewarded interstitial ad received reward");
}

// --- banner ------------------------------------------------------------------------------

void MaxSdkComponent::OnBannerLoadedEvent(const AdEvent&) {
  Debug("Banner Loaded");
  onBannerLoaded.Invoke();
}

void MaxSdkComponent::OnBannerClickedEvent(const AdEvent&) {
  Debug("Banner Clicked");
  // Reaches only listeners of the static list; BannerAdsData hears banner clicks from the SDK by
  // itself.
  onBannerClicked.Invoke();
}

// --- registration ------------------------------------------------------------------------

void MaxSdkComponent::CheckSettings(std::vector<Engine::Reflection::SettingProblem>& problems) {
  // A stored number can lie outside the enum, so it is checked as an integer. A 9, for example, is
  // reported with its value and then replaced by bottom centre; the message has to be built before
  // the assignment to name the rejected number.
  if (!Sdk::IsAdViewPosition(static_cast<std::int64_t>(bannerPosition))) {
    problems.push_back({"bannerPosition", std::to_string(static_cast<std::int32_t>(bannerPosition)) +
                                              " is not a screen anchor (0 to 8); reset to 7 (bottom centre)"});
    bannerPosition = Sdk::AdViewPosition::BottomCenter;
  }
}

void MaxSdkComponent::Reflect(Core::Base::NodeBuilder<MaxSdkComponent>& t) {
  t.Base<Core::Base::CoreComponent>()
      .Group("Kelvo Analytics")
      .With(Engine::Reflection::SettingsCheck::Of<&MaxSdkComponent::CheckSettings>());
  t.Field("maxSdkKey", &MaxSdkComponent::maxSdkKey);
  t.Field("reportInDebugLog", &MaxSdkComponent::reportInDebugLog);
  t.Field("initDebugger", &MaxSdkComponent::initDebugger);
  t.Field("interstitialAdUnitId", &MaxSdkComponent::interstitialAdUnitId);
  t.Field("interstitial", &MaxSdkComponent::interstitial);
  t.Field("rewardedAdUnitId", &MaxSdkComponent::rewardedAdUnitId);
  t.Field("reward", &MaxSdkComponent::reward);
  t.Field("rewardedInterstitialAdUnitId", &MaxSdkComponent::rewardedInterstitialAdUnitId);
  t.Field("rewardedInterstitial", &MaxSdkComponent::rewardedInterstitial);
  t.Field("bannerAdUnitId", &MaxSdkComponent::bannerAdUnitId);
  t.Field("bannerPosition", &MaxSdkComponent::bannerPosition);
  t.Field("banner", &MaxSdkComponent::banner);
  t.Field("mRecAdUnitId", &MaxSdkComponent::mRecAdUnitId);
  t.Field("mRec", &MaxSdkComponent::mRec);
  t.Field("onInitialized", &MaxSdkComponent::onInitialized);
  // Init can be reached through this port and by method name below, so it may run more than once
  // on the same component. Once the SDK is initialised, a further run takes the short path that
  // only takes over callbacks and announces.
  t.Input<&MaxSdkComponent::CallInitialize, &MaxSdkComponent::Init>("CallInitialize");
  t.Output<&MaxSdkComponent::OnInitialize>("OnInitialize");
  t.Field("_isMRecShowing", &MaxSdkComponent::_isMRecShowing).Private();
  t.Field("_interstitialRetryAttempt", &MaxSdkComponent::_interstitialRetryAttempt).Private();
  t.Field("_rewardedRetryAttempt", &MaxSdkComponent::_rewardedRetryAttempt).Private();
  t.Field("_rewardedInterstitialRetryAttempt", &MaxSdkComponent::_rewardedInterstitialRetryAttempt).Private();
  t.Method<&MaxSdkComponent::Init>("Init");
  t.Method<&MaxSdkComponent::InitializeBannerAds>("InitializeBannerAds");
  t.Method<&MaxSdkComponent::ShowRewardedInterstitialAd>("ShowRewardedInterstitialAd");
  t.Method<&MaxSdkComponent::ToggleMRecVisibility>("ToggleMRecVisibility");
}

}  // namespace Vorn::KelvoAnalytics::Components
