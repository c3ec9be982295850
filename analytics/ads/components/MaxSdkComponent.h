#pragma once
// Configures the ad mediation SDK for a scene and keeps its full-screen adverts loaded. A
// graph invokes CallInitialize: the component becomes the process's `instance`, hands the
// SDK its key (and the player's stored consent), and once the SDK says it is ready creates
// the formats its settings enable. Loads that fail are retried after 2, 4, ... 64 seconds;
// every use of an advert loads the next one. Paid impressions go to the revenue SDK. Each
// SDK callback is relayed to a process-wide list that the show actions listen to while
// their advert is on screen.
//
// The SDK's callbacks reach the component that first set the formats up; when it is gone
// (its scene was unloaded), the next component to run Init takes them over and reloads what
// is not ready, so a retry cut short by a scene change does not leave the run without
// adverts. The process-wide state survives scene changes; ResetProcessState clears it.

#include <cstdint>
#include <string>

#include "analytics/sdk/AdMediationSdk.h"
#include "core/base/CoreComponent.h"
#include "core/base/Ports.h"
#include "engine/events/EventList.h"
#include "engine/reflection/SettingsCheck.h"
#include "engine/runtime/Callback.h"
#include "engine/runtime/Object.h"

namespace Vorn::KelvoAnalytics::Components {

class MaxSdkComponent final : public Core::Base::CoreComponent {
 public:
  std::string maxSdkKey;
  bool reportInDebugLog = false;
  bool initDebugger = false;
  std::string interstitialAdUnitId;
  bool interstitial = true;
  std::string rewardedAdUnitId;
  bool reward = true;
  std::string rewardedInterstitialAdUnitId;
  bool rewardedInterstitial = true;
  std::string bannerAdUnitId;
  Sdk::AdViewPosition bannerPosition = Sdk::AdViewPosition::BottomCenter;
  bool banner = true;
  std::string mRecAdUnitId;
  bool mRec = true;
  Engine::EventList<> onInitialized;
  Core::Base::InputCorePort CallInitialize;
  Core::Base::OutputCorePort OnInitialize;

  // --- process-wide state
  static bool bannerInitialized;
  // The component whose Init ran last; the show actions read the unit ids through it.
  static Engine::Ref<MaxSdkComponent> instance;
  static Engine::CallbackList onInterstitialLoaded;
  static Engine::CallbackList onInterstitialFailed;
  static Engine::CallbackList onInterstitialFailedToDisplay;
  static Engine::CallbackList onInterstitialClicked;
  static Engine::CallbackList onInterstitialHidden;
  static Engine::CallbackList onInterstitialDisplayed;
  static Engine::CallbackList onRewardedAdLoaded;
  static Engine::CallbackList onRewardedAdFailed;
  static Engine::CallbackList onRewardedAdFailedToDisplay;
  static Engine::CallbackList onRewardedAdClicked;
  static Engine::CallbackList onRewardedAdDismissed;
  static Engine::CallbackList onRewardedAdDisplayed;
  static Engine::CallbackList onRewardedAdReceivedReward;
  static Engine::CallbackList onRewardedAdHidden;
  static Engine::CallbackList onBannerLoaded;
  static Engine::CallbackList onBannerClicked;
  // Back to the state of a fresh process (tests; nothing in a game calls it).
  static void ResetProcessState();

  void Init();
  void Initialize(const Sdk::SdkConfiguration& sdkConfiguration);
  void InitializeInterstitialAds();
  void InitializeRewardedAds();
  void InitializeRewardedInterstitialAds();
  void InitializeBannerAds();
  void InitializeMRecAds();
  // False while the SDK is not initialised; otherwise creates (once per run) and shows the
  // banner when its unit id is set, and returns true.
  bool ForceInitializeBannerAds();
  void LoadRewardedInterstitialAd();
  void ShowRewardedInterstitialAd();
  void ToggleMRecVisibility();

  bool IsMRecShowing() const { return _isMRecShowing; }
  std::int32_t InterstitialRetryAttempt() const { return _interstitialRetryAttempt; }
  std::int32_t RewardedRetryAttempt() const { return _rewardedRetryAttempt; }
  std::int32_t RewardedInterstitialRetryAttempt() const { return _rewardedInterstitialRetryAttempt; }

  // Seconds before the reload after `attempts` failed loads in a row: 2^min(6, attempts).
  static float RetryDelay(std::int32_t attempts);

  static void Reflect(Core::Base::NodeBuilder<MaxSdkComponent>& t);

 private:
  friend struct MaxSdkHandlers;

  void CheckSettings(std::vector<Engine::Reflection::SettingProblem>& problems);
  void Debug(const std::string& line) const;
  // The formats of Initialize, steps 1 to 5.
  void SetUpFormats();
  // With the component that handled the SDK's callbacks gone: this one takes them over and
  // reloads the full-screen formats that are not ready.
  void TakeOverCallbacks();
  void LoadInterstitial();
  void LoadRewardedAd();
  void ScheduleReload(std::int32_t& attempts, void (MaxSdkComponent::*load)());
  void ReportRevenue(const Sdk::AdEvent& event);

  void OnInterstitialLoaded(const Sdk::AdEvent& event);
  void OnInterstitialLoadFailed(const Sdk::AdEvent& event);
  void OnInterstitialDisplayFailed(const Sdk::AdEvent& event);
  void OnInterstitialClicked(const Sdk::AdEvent& event);
  void OnInterstitialHidden(const Sdk::AdEvent& event);
  void OnInterstitialDisplayed(const Sdk::AdEvent& event);
  void OnRewardedLoaded(const Sdk::AdEvent& event);
  void OnRewardedLoadFailed(const Sdk::AdEvent& event);
  void OnRewardedDisplayFailed(const Sdk::AdEvent& event);
  void OnRewardedDisplayed(const Sdk::AdEvent& event);
  void OnRewardedClicked(const Sdk::AdEvent& event);
  void OnRewardedDismissed(const Sdk::AdEvent& event);
  void OnRewardedReceivedReward(const Sdk::AdEvent& event);
  void OnRewardedHidden(const Sdk::AdEvent& event);
  void OnRewardedInterstitialLoaded(const Sdk::AdEvent& event);
  void OnRewardedInterstitialLoadFailed(const Sdk::AdEvent& event);
  void OnRewardedInterstitialDisplayed(const Sdk::AdEvent& event);
  void OnRewardedInterstitialClicked(const Sdk::AdEvent& event);
  void OnRewardedInterstitialDisplayFailed(const Sdk::AdEvent& event);
  void OnRewardedInterstitialHidden(const Sdk::AdEvent& event);
  void OnRewardedInterstitialRevenuePaid(const Sdk::AdEvent& event);
  void OnBannerLoadedEvent(const Sdk::AdEvent& event);
  void OnBannerClickedEvent(const Sdk::AdEvent& event);

  bool _isMRecShowing = false;
  std::int32_t _interstitialRetryAttempt = 0;
  std::int32_t _rewardedRetryAttempt = 0;
  std::int32_t _rewardedInterstitialRetryAttempt = 0;
};

}  // namespace Vorn::KelvoAnalytics::Components
