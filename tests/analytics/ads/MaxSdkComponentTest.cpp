// The ad mediation component: its start-up and the consent it hands over first, the formats
// its settings enable, the reload back-off, the revenue reports, the relays in their order,
// the banner made once, a later scene's component, and the placement components.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "analytics/ads/components/BannerAdsData.h"
#include "analytics/ads/components/MaxSdkComponent.h"
#include "analytics/ads/components/VideoAdsData.h"
#include "analytics/services/GDPRService.h"
#include "core/orm/Storage.h"
#include "support/AdTestWorld.h"

namespace Vorn::Testing::Ads {
namespace {

using KelvoAnalytics::Components::BannerAdsData;
using KelvoAnalytics::Components::MaxSdkComponent;
using KelvoAnalytics::Components::VideoAdsData;
using KelvoAnalytics::Sdk::AdFormat;
using KelvoAnalytics::Sdk::AdNetworkSettings;

// Copies the matching calls in their order, so the result doesn't change when the network records
// more. Matching is by plain text: "LoadAd rewarded" would also pick up the rewarded interstitial
// loads, so a narrow prefix has to include the quoted unit.
std::vector<std::string> CallsStartingWith(const std::deque<std::string>& calls, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& call : calls) {
    // Searching backwards from position 0 can match only at the very start, so the rest of the
    // line isn't scanned.
    if (call.rfind(prefix, 0) == 0) out.push_back(call);
  }
  return out;
}

TEST(MaxSdkComponent, InitHandsOverTheKeyAndTheStoredConsentBeforeInitialisingThenSetsUpTheFormats) {
  AdTestWorld t;
  // Must be stored before Init, which reads the answer and hands it to the SDK ahead of
  // Initialize.
  Core::Packages::ScriptableORM::CurrentPreferenceStore().SetInt("gdpr_current_state", 1);
  auto& ads = t.AdComponent();
  ads.reportInDebugLog = true;
  std::vector<std::string> order;
  ads.onInitialized.AddListener(Engine::Callback::From([&] { order.push_back("onInitialized"); }));
  ads.Init();
  EXPECT_EQ(MaxSdkComponent::instance.Get(), &ads);
  // A reference to the network's own record, not a snapshot: the checks further down see the loads
  // and views added by later frames.
  const auto& calls = t.Network().Calls();
  // The three lines are indexed next, which would be out of range on a shorter record, so the test
  // stops here if calls are missing.
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls[0], "SetSdkKey");
  EXPECT_EQ(calls[1], "SetHasUserConsent true") << "the stored answer, before the SDK starts";
  EXPECT_EQ(calls[2], "Initialize");
  EXPECT_TRUE(t.world.LogLines().Contains("MaxSdkSystem Configured"));
  EXPECT_TRUE(order.empty()) << "ready only once the SDK says so";
  // The SDK answers on the next frame. The formats are set up from that answer, so no load or view
  // is expected earlier.
  t.world.Step();
  EXPECT_EQ(order, std::vector<std::string>{"onInitialized"});
  for (const char* line :
       {"Initialize Interstitial Ads", "Initialize Rewarded Ads", "Initialize Banner Ads", "Max SDK Initialized"}) {
    EXPECT_TRUE(t.world.LogLines().Contains(line)) << line;
  }
  EXPECT_EQ(CallsStartingWith(calls, "LoadAd"),
            (std::vector<std::string>{"LoadAd interstitial 'interstitial-unit'", "LoadAd rewarded 'rewarded-unit'",
                                      "LoadAd rewarded interstitial 'rewarded-interstitial-unit'"}));
  // Both views are created at start, but only the banner is also told to show; the MREC waits for
  // ToggleMRecVisibility.
  EXPECT_EQ(CallsStartingWith(calls, "CreateAdView"),
            (std::vector<std::string>{"CreateAdView banner 'banner-unit' at 7", "CreateAdView MREC 'mrec-unit' at 7"}));
  EXPECT_EQ(CallsStartingWith(calls, "ShowAdView"), std::vector<std::string>{"ShowAdView banner 'banner-unit'"});
  t.world.Step(2);
  EXPECT_TRUE(t.Network().IsAdReady(AdFormat::Rewarded, "rewarded-unit"));
  EXPECT_TRUE(t.Network().IsAdViewVisible(AdFormat::Banner, "banner-unit"));
  EXPECT_FALSE(t.Network().IsAdViewVisible(AdFormat::MRec, "mrec-unit")) << "hidden until toggled";
  // Logging is switched on in this test, and even so the SDK key must not turn up in any line.
  for (const auto& line : t.world.LogLines().Texts()) EXPECT_EQ(line.find("test-sdk-key"), std::string::npos) << line;
}

// No answer and a bad answer are different cases: with nothing stored the SDK is told nothing,
// while a stored 2 is passed on as a refusal and logged.
TEST(MaxSdkComponent, WithoutAnAnswerTheSdkHearsNothingOfConsentAndAnUnknownStoredValueCountsAsRefusal) {
  {
    // The braces end this world before the next is made; the component's instance and relays are
    // static, so two worlds alive together would share them.
    AdTestWorld t;
    t.AdComponent().Init();
    EXPECT_TRUE(CallsStartingWith(t.Network().Calls(), "SetHasUserConsent").empty());
  }
  AdTestWorld t;
  Core::Packages::ScriptableORM::CurrentPreferenceStore().SetInt("gdpr_current_state", 2);
  t.AdComponent().Init();
  EXPECT_EQ(CallsStartingWith(t.Network().Calls(), "SetHasUserConsent"),
            std::vector<std::string>{"SetHasUserConsent false"});
  EXPECT_TRUE(t.world.LogLines().Contains("holds 2, which is neither consent (1) nor refusal (0)"));
}

// Uses both ways to leave a format out: a switch for interstitial and MREC, a cleared unit id for
// rewarded and banner. Only the rewarded interstitial is left to load.
TEST(MaxSdkComponent, FormatsSwitchedOffOrWithoutAUnitIdAreSkippedAndSayNothing) {
  AdTestWorld t;
  auto& ads = t.AdComponent();
  ads.interstitial = false;
  ads.rewardedAdUnitId.clear();
  ads.bannerAdUnitId.clear();
  ads.mRec = false;
  ads.Init();
  t.world.Step();
  EXPECT_EQ(CallsStartingWith(t.Network().Calls(), "LoadAd"),
            std::vector<std::string>{"LoadAd rewarded interstitial 'rewarded-interstitial-unit'"});
  EXPECT_TRUE(CallsStartingWith(t.Network().Calls(), "CreateAdView").empty());
  // True here means there is nothing left to do, not that a banner exists; bannerInitialized tells
  // whether one was made. Before the SDK is ready the same call returns false.
  EXPECT_TRUE(ads.ForceInitializeBannerAds()) << "no banner unit: nothing made, and true";
  EXPECT_FALSE(MaxSdkComponent::bannerInitialized);
  EXPECT_TRUE(t.world.LogLines().Texts(Engine::LogLevel::Warning).empty());
}

// Load failures of every format: the waits between the reloads, the counter, and what
// happens while the SDK is not initialised.
class Backoff : public ::testing::Test {
 protected:
  Backoff() : t(Failing()) {}
  // A fill rate of 0 makes each load of these two formats fail, so the component keeps going
  // through its retries. The rewarded interstitial keeps the settings of the predictable network.
  static AdNetworkSettings Failing() {
    auto settings = PredictableNetwork();
    settings.interstitial.fillRate = 0;
    settings.rewarded.fillRate = 0;
    return settings;
  }
  // Game times at which the SDK was asked to load `unit`.
  std::vector<double> LoadTimes(const std::string& call, double seconds) {
    std::vector<double> times;
    // Calls already on record are skipped, so a load requested before this point is not counted,
    // only those made while time runs here.
    std::size_t seen = t.Network().Calls().size();
    const int frames = static_cast<int>(seconds / 0.05);
    // Frames of 0.05 s keep the times precise: 250 s is about 5000 frames, and a load is noted at
    // the end of the frame that asked for it.
    for (int i = 0; i < frames; ++i) {
      t.world.Step(1, 0.05f);
      const auto& calls = t.Network().Calls();
      // Only the calls added by this frame are looked at, so each is counted once and gets this
      // frame's game time.
      for (std::size_t c = seen; c < calls.size(); ++c) {
        if (calls[c] == call) times.push_back(t.world.App().GetTime().GameTime());
      }
      seen = calls.size();
    }
    return times;
  }
  AdTestWorld t;
};

// The wait doubles with each failure and stops growing at 64 s. The seven waits checked add up to
// 190 s, so 250 s is enough for the eight loads they lie between.
TEST_F(Backoff, FailedLoadsWaitTwoFourEightUpToSixtyFourSecondsAndASuccessStartsAgainAtTwo) {
  auto& ads = t.AdComponent();
  ads.Init();
  const auto times = LoadTimes("LoadAd rewarded 'rewarded-unit'", 250);
  ASSERT_GE(times.size(), 8u);
  const double expected[] = {2, 4, 8, 16, 32, 64, 64};
  for (std::size_t i = 0; i < 7; ++i) {
    // The tolerance is just over two frames of 0.05 s, since a reload can fall only on a frame.
    EXPECT_NEAR(times[i + 1] - times[i], expected[i], 0.11) << "reload " << i + 1;
  }
  EXPECT_GE(ads.RewardedRetryAttempt(), 7);
  // The network mends: the next load fills, and the next failure waits 2 s again.
  auto& settings = const_cast<AdNetworkSettings&>(t.Network().Settings());
  // Written straight into the settings of the running network, so the attempts counted so far are
  // kept and it is the successful load that must set them back to 0.
  settings.rewarded.fillRate = 1;
  // The reload already pending is at most 64 s away, so 70 s is sure to include it.
  LoadTimes("LoadAd rewarded 'rewarded-unit'", 70);
  EXPECT_EQ(ads.RewardedRetryAttempt(), 0);
  EXPECT_TRUE(t.Network().IsAdReady(AdFormat::Rewarded, "rewarded-unit"));
  // Loads fail again, but the video already loaded can still be shown. The reload after its close
  // is then the first failure of a new series.
  settings.rewarded.fillRate = 0;
  t.Network().ShowAd(AdFormat::Rewarded, "rewarded-unit");  // used up, then a reload at the close
  const auto after = LoadTimes("LoadAd rewarded 'rewarded-unit'", 10);
  ASSERT_GE(after.size(), 2u);
  // A counter that had not been cleared would give a wait of 64 s here, and no second load within
  // the 10 s.
  EXPECT_NEAR(after[1] - after[0], 2, 0.11);
}

// The interstitial's failure handler counts the attempt and fires the relay in either case, but
// schedules a reload only if the SDK is initialised.
TEST_F(Backoff, AnInterstitialThatFailsWhileTheSdkIsNotInitialisedIsNotRetriedButTheRelayStillFires) {
  auto& ads = t.AdComponent();
  int failures = 0;
  MaxSdkComponent::onInterstitialFailed.Add(Engine::Callback::From([&] { ++failures; }));
  // The format set up by hand before the SDK was started: its load fails as not initialised.
  KelvoAnalytics::Sdk::SdkPump::Of(t.world.App());
  // Init is not called in this test, so the SDK stays uninitialised throughout. The first load is
  // requested here, before LoadTimes starts to count, so only a reload could appear in its list.
  ads.InitializeInterstitialAds();
  const auto times = LoadTimes("LoadAd interstitial 'interstitial-unit'", 30);
  EXPECT_TRUE(times.empty()) << "no reload";
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(ads.InterstitialRetryAttempt(), 1);

  // A rewarded video retries whatever the SDK says.
  ads.InitializeRewardedAds();
  // The reloads come about 2 s and 6 s in; the third would wait 8 s more and fall at 14 s, outside
  // the 10 s watched.
  EXPECT_EQ(LoadTimes("LoadAd rewarded 'rewarded-unit'", 10).size(), 2u) << "after 2 s and 4 s";
}

// Init is called, but the SDK's answer doesn't come. Everything that depends on that answer has to
// stay shut without blocking the game.
TEST(MaxSdkComponent, ASdkThatNeverInitialisesLeavesTheGameWithoutAdvertsAndTheGateClosed) {
  auto settings = PredictableNetwork();
  settings.initializes = false;
  AdTestWorld t(settings);
  auto& ads = t.AdComponent();
  bool ready = false;
  ads.OnInitialize.AddListener(Engine::Callback::From([&] { ready = true; }));
  GraphBuilder graph("Placement");
  auto& placement = graph.Component<VideoAdsData>();
  int refused = 0;
  // The gate has a port of its own for this case, so a graph can carry on without the advert
  // instead of waiting for it.
  placement.OnMaxSdkNotInitialized.AddListener(Engine::Callback::From([&] { ++refused; }));
  t.world.Spawn(graph.Release());
  ads.Init();
  t.StepSeconds(5);
  EXPECT_FALSE(ready);
  placement.ShowRequest();
  EXPECT_EQ(refused, 1);
  EXPECT_TRUE(t.world.LogLines().Contains("On Ads Show Request MaxSdkNotInitialized"));
  EXPECT_FALSE(ads.ForceInitializeBannerAds());
  EXPECT_TRUE(CallsStartingWith(t.Network().Calls(), "CreateAdView").empty());
}

// Separates a revenue of 0, which is a known amount and is reported, from -1, which stands for
// unknown and is left out.
TEST(MaxSdkComponent, PaidImpressionsGoToTheRevenueSdkUnlessTheRevenueIsUnknown) {
  auto settings = PredictableNetwork();
  settings.interstitial.revenue = 0;
  settings.rewarded.revenue = -1;
  settings.countryCode = "NL";
  AdTestWorld t(settings);
  t.InitializedAdComponent();
  // The banner's impression is reported during start-up, so the later checks count from this
  // number and not from zero.
  const std::size_t bannerImpressions = t.Revenue().SentLines().size();
  EXPECT_EQ(bannerImpressions, 1u) << "the banner shown at start";
  t.Network().ShowAd(AdFormat::Rewarded, "rewarded-unit");
  // Lets the rewarded video run its course before the count is checked and the interstitial goes
  // up.
  t.StepSeconds(2);
  EXPECT_EQ(t.Revenue().SentLines().size(), bannerImpressions) << "a revenue of exactly -1 is not reported";
  t.Network().ShowAd(AdFormat::Interstitial, "interstitial-unit");
  t.world.Step();
  ASSERT_EQ(t.Revenue().SentLines().size(), bannerImpressions + 1);
  // The ordered type keeps the keys as they were sent, so the comparison below fixes their order
  // as well as their values. The country code of the network arrives as "location".
  const auto line = nlohmann::ordered_json::parse(t.Revenue().SentLines().back());
  EXPECT_EQ(line["event"], "purchase");
  EXPECT_EQ(line["parameters"].dump(),
            R"({"adUnitIdentifier":"interstitial-unit","currency":"USD","networkName":"Simulated","value":0.0,)"
            R"("location":"NL"})");
}

TEST(MaxSdkComponent, TheRewardedCloseRelaysDismissedBeforeHiddenAndTheRelaysLogWhenAsked) {
  AdTestWorld t;
  auto& ads = t.InitializedAdComponent();
  ads.reportInDebugLog = true;
  std::vector<std::string> order;
  // Hidden is registered ahead of dismissed and reward, so the order found can't come from the
  // order of registration; it has to come from the component.
  MaxSdkComponent::onRewardedAdHidden.Add(Engine::Callback::From([&] { order.push_back("hidden"); }));
  MaxSdkComponent::onRewardedAdDismissed.Add(Engine::Callback::From([&] { order.push_back("dismissed"); }));
  MaxSdkComponent::onRewardedAdReceivedReward.Add(Engine::Callback::From([&] { order.push_back("reward"); }));
  t.Network().ShowAd(AdFormat::Rewarded, "rewarded-unit");
  t.StepSeconds(1.5);
  EXPECT_EQ(order, (std::vector<std::string>{"reward", "dismissed", "hidden"}));
  const auto lines = t.world.LogLines().Texts();
  // A text that isn't found gives the size of the list. Each position must be below the next, and
  // the last below that size, so together the four checks also prove that all the lines are there.
  const auto at = [&](const char* text) { return std::find(lines.begin(), lines.end(), text) - lines.begin(); };
  EXPECT_LT(at("Rewarded ad displayed"), at("Rewarded ad received reward"));
  EXPECT_LT(at("Rewarded ad received reward"), at("Rewarded ad dismissed"));
  EXPECT_LT(at("Rewarded ad dismissed"), at("Rewarded ad hidden reward"));
  EXPECT_LT(at("Rewarded ad hidden reward"), static_cast<long>(lines.size()));
}

// Making a banner and showing it are separate steps: the second force finds the banner made and
// only shows it again.
TEST(MaxSdkComponent, TheBannerIsMadeOnceAndTheMrecTogglesOnAndOff) {
  AdTestWorld t;
  auto& ads = t.AdComponent();
  EXPECT_FALSE(ads.ForceInitializeBannerAds()) << "before the SDK is initialised";
  EXPECT_TRUE(CallsStartingWith(t.Network().Calls(), "CreateAdView banner").empty());
  // With the banner off, Init makes none, so the single CreateAdView below belongs to the first
  // force.
  ads.banner = false;
  ads.Init();
  t.world.Step();
  EXPECT_TRUE(ads.ForceInitializeBannerAds());
  EXPECT_TRUE(ads.ForceInitializeBannerAds());
  EXPECT_EQ(CallsStartingWith(t.Network().Calls(), "CreateAdView banner").size(), 1u);
  EXPECT_EQ(CallsStartingWith(t.Network().Calls(), "ShowAdView banner").size(), 2u);
  // The MREC was already created, hidden, by the start-up, so the toggle needs only a show and
  // then a hide.
  ads.ToggleMRecVisibility();
  EXPECT_TRUE(ads.IsMRecShowing());
  ads.ToggleMRecVisibility();
  EXPECT_FALSE(ads.IsMRecShowing());
  EXPECT_EQ(CallsStartingWith(t.Network().Calls(), "ShowAdView MREC").size(), 1u);
  EXPECT_EQ(CallsStartingWith(t.Network().Calls(), "HideAdView MREC").size(), 1u);
}

// The SDK lives on between scenes while components come and go. A new component must therefore
// cope with an SDK that is ready before its Init, and must not depend on anything the old one had
// scheduled.
TEST(MaxSdkComponent, ALaterScenesComponentIsReadyAtOnceAndTakesTheCallbacksOverFromOneThatIsGone) {
  auto settings = PredictableNetwork();
  settings.interstitial.fillRate = 0;
  AdTestWorld t(settings);
  auto& first = t.InitializedAdComponent("Scene 1 Ads");
  int failures = 0;
  MaxSdkComponent::onInterstitialFailed.Add(Engine::Callback::From([&] { ++failures; }));
  t.world.App().DestroyImmediate(first.Owner());  // its scene unloaded, a reload pending
  // Loads succeed from here on, so the interstitial becomes ready as soon as the second component
  // asks for it.
  const_cast<AdNetworkSettings&>(t.Network().Settings()).interstitial.fillRate = 1;
  auto& second = t.AdComponent("Scene 2 Ads");
  std::vector<std::string> order;
  // OnInitialize and onInitialized are two separate ports, and the first fires before the second.
  // Both listeners must be added before Init, because with the SDK ready they fire inside that
  // call.
  second.OnInitialize.AddListener(Engine::Callback::From([&] { order.push_back("OnInitialize"); }));
  second.onInitialized.AddListener(Engine::Callback::From([&] { order.push_back("onInitialized"); }));
  second.Init();
  EXPECT_EQ(order, (std::vector<std::string>{"OnInitialize", "onInitialized"})) << "within Init";
  EXPECT_EQ(MaxSdkComponent::instance.Get(), &second);
  EXPECT_EQ(failures, 0) << "Init cleared the relays of the scene before";
  t.world.Step();
  EXPECT_TRUE(t.Network().IsAdReady(AdFormat::Interstitial, "interstitial-unit"))
      << "the new component took the callbacks over and loaded what was not ready";
}

// Neither placement component holds a reference to the ad component: the gate asks for the current
// state on each request, and the banner relay listens to the network's callbacks.
TEST(PlacementComponents, TheGateLetsARequestThroughOnceTheSdkIsReadyAndBannerDataRelaysClicks) {
  AdTestWorld t;
  GraphBuilder graph("Placement");
  auto& video = graph.Component<VideoAdsData>();
  auto& banner = graph.Component<BannerAdsData>();
  int through = 0;
  int clicks = 0;
  video.OnShowRequest.AddListener(Engine::Callback::From([&] { ++through; }));
  banner.OnBannerClicked.AddListener(Engine::Callback::From([&] { ++clicks; }));
  auto& placement = t.world.Spawn(graph.Release());
  video.ShowRequest();
  EXPECT_EQ(through, 0) << "no component has run Init";
  t.InitializedAdComponent();
  // The port leads to the same gate as calling ShowRequest directly; this time the SDK is ready
  // and the request goes through.
  video.CallShowRequest.Invoke();
  EXPECT_EQ(through, 1);
  KelvoAnalytics::Sdk::AdEvent click;
  // Raises the network's click callback by hand, so no banner has to be touched. The same call
  // after the placement is destroyed must reach no listener, which leaves the count at 1.
  t.Network().Callbacks(AdFormat::Banner).Clicked.Invoke(click);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(t.world.LogLines().Contains("Banner Clicked"));
  // The video and banner references are invalid after this; only the local counters are read.
  t.world.App().DestroyImmediate(placement);
  t.Network().Callbacks(AdFormat::Banner).Clicked.Invoke(click);
  EXPECT_EQ(clicks, 1) << "it stopped listening when it went";
}

}  // namespace
}  // namespace Vorn::Testing::Ads
