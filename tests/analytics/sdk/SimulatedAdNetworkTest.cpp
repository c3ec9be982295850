// The simulated ad network: callbacks only from Update, deterministic from the seed, each
// way a show can end, the advert on screen, views at their anchors, and the settings read
// from a file and the command line.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "analytics/sdk/AdNetworkSettings.h"
#include "analytics/sdk/SimulatedAdNetwork.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiRect.h"
#include "support/AdTestWorld.h"
#include "support/World.h"

namespace Vorn::Testing::AdNetwork {
namespace {

using KelvoAnalytics::Sdk::AdEvent;
using KelvoAnalytics::Sdk::AdEventList;
using KelvoAnalytics::Sdk::AdFormat;
using KelvoAnalytics::Sdk::AdFormatCallbacks;
using KelvoAnalytics::Sdk::AdNetworkSettings;
using KelvoAnalytics::Sdk::AdViewPosition;
using KelvoAnalytics::Sdk::SimulatedAdNetwork;

// Every callback of the formats listened to, as "format: what" with the network's time.
class Recorder {
 public:
  // The listeners keep a pointer to this recorder, so it must stay at its address for as long as
  // the network can call back.
  explicit Recorder(SimulatedAdNetwork& network) : _network(network) {
    for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner, AdFormat::MRec}) {
      auto& c = network.Callbacks(format);
      Listen(c.Loaded, format, "loaded");
      Listen(c.LoadFailed, format, "load failed");
      Listen(c.Displayed, format, "displayed");
      Listen(c.DisplayFailed, format, "display failed");
      Listen(c.Clicked, format, "clicked");
      Listen(c.Hidden, format, "hidden");
      Listen(c.RevenuePaid, format, "revenue");
      Listen(c.ReceivedReward, format, "reward");
    }
    network.Initialized.Add(Engine::Delegate<const KelvoAnalytics::Sdk::SdkConfiguration&>::From(
        [this](const KelvoAnalytics::Sdk::SdkConfiguration&) {
          // Initialisation has no advert event, so an empty one is stored to keep the three lists
          // the same length.
          events.push_back("initialised");
          times.push_back(_network.Now());
          details.emplace_back();
        }));
  }
  // The three lists grow together, so an index means the same callback in each. Some tests clear
  // only part of them; after that, only the last entries still belong together.
  std::vector<std::string> events;
  std::vector<double> times;
  std::vector<AdEvent> details;

 private:
  // The text is copied into the listener, which outlives this call. The time is read when the
  // callback arrives, so it is the moment of delivery and not of the request.
  void Listen(AdEventList& list, AdFormat format, std::string what) {
    list.Add(AdEventList::Listener::From([this, format, what](const AdEvent& event) {
      events.push_back(std::string(ToString(format)) + ": " + what);
      times.push_back(_network.Now());
      details.push_back(event);
    }));
  }
  SimulatedAdNetwork& _network;
};

class SimulatedAdNetworkTest : public WorldTest {
 protected:
  // Gives a test a network that is already initialised: a fixed seed, a key, and a step of no
  // length that delivers the initialised callback. That callback is therefore already in the
  // record when the test begins. The network is replaced before the recorder, so an old network is
  // gone before the recorder it points to.
  SimulatedAdNetwork& Make(AdNetworkSettings settings = PredictableNetwork()) {
    network = std::make_unique<SimulatedAdNetwork>(std::move(settings), 7);
    recorder = std::make_unique<Recorder>(*network);
    network->SetSdkKey("key");
    network->Initialize();
    Step(0);
    return *network;
  }
  // Zero seconds is a useful step: it delivers what is due without moving the network's clock, and
  // many tests use it right after a request.
  void Step(double seconds) { network->Update(world.App(), seconds); }
  // Callbacks are stamped with the network's time during an update, so small steps keep the
  // recorded times close to when things were due.
  void Steps(int frames, double each) {
    for (int i = 0; i < frames; ++i) Step(each);
  }
  std::vector<std::string>& Events() { return recorder->events; }

  std::unique_ptr<SimulatedAdNetwork> network;
  std::unique_ptr<Recorder> recorder;
};

TEST_F(SimulatedAdNetworkTest, CallbacksComeFromUpdateOnlyNeverFromTheCallThatCausedThem) {
  // Here loads take 0.5 s and initialisation 0.25 s. The network is built by hand instead of
  // through Make, because the time before initialisation is part of the test.
  auto settings = PredictableNetwork(0.5f);
  settings.initLatency = 0.25f;
  network = std::make_unique<SimulatedAdNetwork>(settings, 7);
  recorder = std::make_unique<Recorder>(*network);
  network->SetSdkKey("key");
  network->Initialize();
  EXPECT_TRUE(Events().empty());
  // 0.2 s falls short of the 0.25 s latency; the next step brings the total to 0.3 s and passes
  // it.
  Step(0.2);
  EXPECT_FALSE(network->IsInitialized());
  Step(0.1);
  ASSERT_EQ(Events(), std::vector<std::string>{"initialised"});
  network->LoadAd(AdFormat::Rewarded, "unit");
  Step(0);
  EXPECT_EQ(Events().size(), 1u) << "a load of no latency still waits for the next turn";
  // 0.49 s after the load is just short of its 0.5 s latency and 0.51 s is just past it. Readiness
  // changes along with the loaded callback.
  Step(0.49);
  EXPECT_FALSE(network->IsAdReady(AdFormat::Rewarded, "unit"));
  Step(0.02);
  EXPECT_EQ(Events().back(), "rewarded: loaded");
  EXPECT_TRUE(network->IsAdReady(AdFormat::Rewarded, "unit"));
  // Showing uses the advert up at once, while its callbacks wait for the next update. Code that
  // asks for readiness right after a show must expect false.
  network->ShowAd(AdFormat::Rewarded, "unit");
  EXPECT_EQ(Events().back(), "rewarded: loaded") << "the show is delivered later";
  EXPECT_FALSE(network->IsAdReady(AdFormat::Rewarded, "unit")) << "a shown advert is used up";
}

TEST_F(SimulatedAdNetworkTest, TheSameSeedGivesTheSameNetworkAndAnotherSeedAnother) {
  // Each run has its own network and recorder and starts from time zero, so nothing but the seed
  // differs between runs.
  auto run = [this](std::uint64_t seed) {
    AdNetworkSettings settings;  // the defaults: some loads fail, latencies vary
    settings.initLatency = 0;
    SimulatedAdNetwork n(settings, seed);
    Recorder r(n);
    n.SetSdkKey("key");
    n.Initialize();
    // 600 turns of 0.1 s make one simulated minute. A load is asked for on every turn without a
    // ready advert, and a show only on every 50th turn, that is every 5 s.
    for (int i = 0; i < 600; ++i) {
      if (!n.IsAdReady(AdFormat::Interstitial, "i")) n.LoadAd(AdFormat::Interstitial, "i");
      if (n.IsAdReady(AdFormat::Interstitial, "i") && i % 50 == 0) n.ShowAd(AdFormat::Interstitial, "i");
      n.Update(world.App(), 0.1);
    }
    std::vector<std::string> out;
    // The time is part of each entry, so two runs with the same callbacks but different latencies
    // count as different.
    for (std::size_t i = 0; i < r.events.size(); ++i) out.push_back(r.events[i] + " @" + std::to_string(r.times[i]));
    return out;
  };
  const auto first = run(11);
  EXPECT_GT(first.size(), 20u);
  const auto again = run(11);
  // Names the first entry that differs, since a failed comparison of two long lists is hard to
  // read. It stops at the shorter list; a difference in length is left to the comparison below.
  for (std::size_t i = 0; i < std::min(first.size(), again.size()); ++i) {
    if (first[i] != again[i]) ADD_FAILURE() << "first difference at " << i << ": " << first[i] << " / " << again[i];
    if (first[i] != again[i]) break;
  }
  EXPECT_EQ(first, again);
  EXPECT_NE(first, run(12));
}

// One row of the outcome table. The rates are 0 or 1, so every draw is forced one way and the
// expected callbacks do not depend on the seed.
struct ShowCase {
  const char* name;
  AdFormat format;
  float displayFailureRate;
  float closeEarlyRate;
  bool rewardAfterHidden;
  std::vector<std::string> events;
  // Seconds from the show to the last event: the advert runs its length unless it ends early.
  bool endsAtItsLength;
};

class ShowOutcome : public SimulatedAdNetworkTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(ShowOutcome, EndsTheWayTheSettingsDraw) {
  const ShowCase& c = GetParam();
  auto settings = PredictableNetwork();
  auto& format = settings.Of(c.format);
  format.displayFailureRate = c.displayFailureRate;
  format.closeEarlyRate = c.closeEarlyRate;
  format.length = 4;
  settings.rewardAfterHidden = c.rewardAfterHidden;
  Make(settings);
  network->LoadAd(c.format, "unit");
  Step(0);
  // Drops the initialised and loaded callbacks, leaving the lists of names and times to the show
  // alone.
  Events().clear();
  recorder->times.clear();
  // Only steps of no length have run so far, so the network's clock still stands at 0 and a
  // recorded time is also the number of seconds since the show.
  network->ShowAd(c.format, "unit");
  // 100 steps of 0.05 s make 5 s, one second more than the advert's 4 s, which leaves room for the
  // close and for a reward that follows it.
  Steps(100, 0.05);
  EXPECT_EQ(Events(), c.events);
  ASSERT_FALSE(recorder->times.empty());
  if (c.endsAtItsLength) {
    // The tolerance is just over one step of 0.05 s, because a callback due within a step is
    // delivered at the end of it.
    EXPECT_NEAR(recorder->times.back(), 4.0, 0.051) << "headless an advert completes after its simulated length";
  } else {
    EXPECT_LT(recorder->times.back(), 3.99);
  }
  // Every outcome, a failed display included, must release the screen.
  EXPECT_FALSE(network->IsShowing());
  EXPECT_EQ(network->Screen(), nullptr);
}

// The numbers in a row are the display failure rate and the early close rate. The two reward rows
// differ only in rewardAfterHidden, which swaps the last two callbacks. An early close still pays
// revenue but gives no reward, and a failed display gives neither. The lambda at the end turns
// each name into part of the test's name, so names must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, ShowOutcome,
    ::testing::Values(ShowCase{"InterstitialShown",
                               AdFormat::Interstitial,
                               0,
                               0,
                               false,
                               {"interstitial: displayed", "interstitial: revenue", "interstitial: hidden"},
                               true},
                      ShowCase{"RewardEarned",
                               AdFormat::Rewarded,
                               0,
                               0,
                               false,
                               {"rewarded: displayed", "rewarded: revenue", "rewarded: reward", "rewarded: hidden"},
                               true},
                      ShowCase{"RewardAfterTheClose",
                               AdFormat::Rewarded,
                               0,
                               0,
                               true,
                               {"rewarded: displayed", "rewarded: revenue", "rewarded: hidden", "rewarded: reward"},
                               true},
                      ShowCase{"ClosedEarly",
                               AdFormat::Rewarded,
                               0,
                               1,
                               false,
                               {"rewarded: displayed", "rewarded: revenue", "rewarded: hidden"},
                               false},
                      ShowCase{
                          "FailedToDisplay", AdFormat::Rewarded, 1, 0, false, {"rewarded: display failed"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimulatedAdNetworkTest, LoadsThatCannotFillFailWithTheirCodesAndSoDoThoseBeforeInitialisation) {
  auto settings = PredictableNetwork();
  // With a fill rate of 0 every load fails, so each one draws a code from the list below.
  settings.interstitial.fillRate = 0;
  settings.interstitial.loadFailures = {{204, "No fill"}, {-1001, "Network timeout"}};
  network = std::make_unique<SimulatedAdNetwork>(settings, 7);
  recorder = std::make_unique<Recorder>(*network);
  // Asked for before initialisation, the load still answers through the next update, with a code
  // of its own instead of one from the list.
  network->LoadAd(AdFormat::Interstitial, "early");
  Step(0);
  ASSERT_EQ(recorder->details.size(), 1u);
  EXPECT_EQ(recorder->details[0].error.code, SimulatedAdNetwork::NotInitializedCode);
  network->SetSdkKey("key");
  network->Initialize();
  Step(0);
  std::vector<int> codes;
  // Each load is followed by its own step, so the last recorded event is that load's failure.
  // Forty draws give both codes room to turn up, and the fixed seed makes the result repeat.
  for (int i = 0; i < 40; ++i) {
    network->LoadAd(AdFormat::Interstitial, "unit");
    Step(0);
    codes.push_back(recorder->details.back().error.code);
  }
  EXPECT_NE(std::find(codes.begin(), codes.end(), 204), codes.end());
  EXPECT_NE(std::find(codes.begin(), codes.end(), -1001), codes.end());
  for (int code : codes) EXPECT_TRUE(code == 204 || code == -1001) << code;
  // Searching backwards from position 0 can match only at the start, so this checks a prefix.
  EXPECT_EQ(recorder->details.back().error.ToString().rfind("code ", 0), 0u);

  // A missing ad unit id has its own code as well, and it is logged because it points to a mistake
  // in the caller and not to an unfilled request.
  network->LoadAd(AdFormat::Interstitial, "");
  Step(0);
  EXPECT_EQ(recorder->details.back().error.code, SimulatedAdNetwork::NoAdUnitIdCode);
  EXPECT_TRUE(world.LogLines().Contains("without an ad unit id"));
}

TEST_F(SimulatedAdNetworkTest, WithoutAKeyOrWhenSetNotToTheSdkNeverInitialisesAndSaysSoOnce) {
  network = std::make_unique<SimulatedAdNetwork>(PredictableNetwork(), 7);
  // Initialize is called twice on purpose: the missing key must be logged once, not once per call.
  network->Initialize();
  network->Initialize();
  Step(10);
  EXPECT_FALSE(network->IsInitialized());
  EXPECT_EQ(world.LogLines().Count("no SDK key was set"), 1u);

  auto settings = PredictableNetwork();
  // This time a key is set, so the switch alone keeps initialisation from completing, even after
  // 10 s.
  settings.initializes = false;
  network = std::make_unique<SimulatedAdNetwork>(settings, 7);
  network->SetSdkKey("a-key");
  network->Initialize();
  Step(10);
  EXPECT_FALSE(network->IsInitialized());
  EXPECT_TRUE(world.LogLines().Contains("initialisation never completes"));
}

TEST_F(SimulatedAdNetworkTest, TheKeyIsNeverRecordedNorLogged) {
  network = std::make_unique<SimulatedAdNetwork>(PredictableNetwork(), 7);
  network->SetSdkKey("SECRET-7f3a");
  network->Initialize();
  network->ShowMediationDebugger();
  Step(0);
  // The search is for the leading part of the key, so a shortened copy that keeps this part would
  // be found too. Both the network's own list of calls and the log are checked.
  for (const auto& call : network->Calls()) EXPECT_EQ(call.find("SECRET"), std::string::npos) << call;
  for (const auto& line : world.LogLines().Texts()) EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
  EXPECT_TRUE(world.LogLines().Contains("the mediation debugger was asked for"));
}

TEST_F(SimulatedAdNetworkTest, AnAdvertCoversTheScreenWithACountdownAndTheCloseButtonEndsItEarly) {
  auto settings = PredictableNetwork();
  settings.rewarded.length = 10;
  Make(settings);
  network->LoadAd(AdFormat::Rewarded, "unit");
  Step(0);
  network->ShowAd(AdFormat::Rewarded, "unit");
  // The cover exists as soon as the show is accepted, before an update has delivered the displayed
  // callback.
  ASSERT_NE(network->Screen(), nullptr);
  // A Ref is held instead of a plain pointer because it is tested again after the object is
  // destroyed, when it must read as empty.
  const Engine::Ref<Engine::SceneObject> root = network->Screen()->root;
  ASSERT_TRUE(root);
  EXPECT_EQ(root->GetScene()->Name(), Engine::SceneManager::KeptSceneName) << "a scene change leaves it standing";
  Step(0);
  // 3.2 s of the 10 s have run, so 6.8 s are left and the text reads 7, not 6.
  Step(3.2);
  EXPECT_EQ(network->Screen()->countdown->Text(), "Reward in 7 s");
  // The player's close, through the button as the pointer would press it.
  network->Screen()->closeButton->GetComponent<Engine::Ui::UiButton>()->Click();
  Step(0);
  EXPECT_EQ(Events().back(), "rewarded: hidden");
  EXPECT_EQ(std::count(Events().begin(), Events().end(), "rewarded: reward"), 0) << "closed early: no reward";
  // The object is still due to be removed after the close; the world's own step is what carries
  // that out.
  world.Step();
  EXPECT_FALSE(root) << "the cover is gone with the advert";
}

TEST_F(SimulatedAdNetworkTest, InAWindowTheRewardComesWithTheEndOfTheCountdownAndTheAdvertWaitsForItsClose) {
  auto settings = PredictableNetwork();
  settings.rewarded.length = 2;
  // Without a window this rate would close every advert early and cost the reward. The reward
  // expected below shows that interactive mode ignores it.
  settings.rewarded.closeEarlyRate = 1;  // the player decides, not the draw
  Make(settings);
  network->SetInteractive(true);
  network->LoadAd(AdFormat::Rewarded, "unit");
  Step(0);
  Events().clear();
  network->ShowAd(AdFormat::Rewarded, "unit");
  // 60 steps of 0.05 s make 3 s, well past the 2 s countdown, yet no hidden callback comes: the
  // advert stays up until it is closed.
  Steps(60, 0.05);
  EXPECT_EQ(Events(), (std::vector<std::string>{"rewarded: displayed", "rewarded: revenue", "rewarded: reward"}));
  EXPECT_TRUE(network->IsShowing());
  EXPECT_EQ(network->Screen()->countdown->Text(), "Reward earned");
  // Both requests are made before one update, which delivers them in the order they were made.
  network->ClickAd();
  network->CloseAd();
  Step(0);
  EXPECT_EQ(Events(), (std::vector<std::string>{"rewarded: displayed", "rewarded: revenue", "rewarded: reward",
                                                "rewarded: clicked", "rewarded: hidden"}));
}

TEST_F(SimulatedAdNetworkTest, ASecondShowOrAShowOfNothingReadyFailsToDisplay) {
  Make();
  network->ShowAd(AdFormat::Interstitial, "unit");
  Step(0);
  ASSERT_EQ(Events().back(), "interstitial: display failed");
  EXPECT_EQ(recorder->details.back().error.code, SimulatedAdNetwork::NotReadyCode);
  network->LoadAd(AdFormat::Interstitial, "unit");
  network->LoadAd(AdFormat::Rewarded, "other");
  Step(0);
  // No update runs between the two shows, so the first already holds the screen before its
  // displayed callback has come. The second has a loaded advert of its own and fails only because
  // the screen is taken.
  network->ShowAd(AdFormat::Interstitial, "unit");
  network->ShowAd(AdFormat::Rewarded, "other");
  Step(0);
  EXPECT_EQ(recorder->details.back().error.code, SimulatedAdNetwork::AnotherAdShowingCode);
}

TEST_F(SimulatedAdNetworkTest, ViewsStandAtTheirAnchorAndEarnWhileShown) {
  auto settings = PredictableNetwork(0.5f);
  settings.banner.refresh = 10;
  Make(settings);
  // Creating a view starts its load, so no separate load is requested; after 0.6 s the 0.5 s
  // latency has passed.
  network->CreateAdView(AdFormat::Banner, "banner", AdViewPosition::TopCenter);
  network->SetAdViewBackgroundColor(AdFormat::Banner, "banner", {0, 0, 0, 1});
  Step(0.6);
  EXPECT_EQ(Events().back(), "banner: loaded");
  EXPECT_FALSE(network->IsAdViewVisible(AdFormat::Banner, "banner")) << "loaded, not shown";
  network->ShowAdView(AdFormat::Banner, "banner");
  network->ShowAdView(AdFormat::Banner, "banner");
  Step(0);
  EXPECT_TRUE(network->IsAdViewVisible(AdFormat::Banner, "banner"));
  EXPECT_EQ(std::count(Events().begin(), Events().end(), "banner: revenue"), 1) << "one impression, shown twice";
  Engine::SceneObject* view = world.App().Find("Advert: banner banner");
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->ActiveInHierarchy());
  auto* box = view->FindChild("Box")->GetComponent<Engine::Ui::UiRect>();
  // Anchors are fractions of the parent: 0.5 is the middle across and 1 is the top edge.
  EXPECT_EQ(box->anchorMin, (Engine::Vec2{0.5f, 1.0f})) << "top centre";
  // 22 steps of 0.5 s make 11 s, past one refresh at 10 s but short of a second at 20 s, so the
  // total is two impressions.
  Steps(22, 0.5);
  EXPECT_EQ(std::count(Events().begin(), Events().end(), "banner: revenue"), 2) << "the refresh is an impression";
  network->HideAdView(AdFormat::Banner, "banner");
  Step(0);
  // Hiding switches the object off without destroying it, which is why the pointer found earlier
  // can still be read.
  EXPECT_FALSE(view->ActiveSelf());
}

TEST(AdNetworkSettings, AFileAndCommandLineOverridesSetThemAndBadValuesKeepTheirDefaults) {
  // The process id in the name keeps test runs going on at the same time from sharing a file.
  const auto file = std::filesystem::temp_directory_path() / ("vorn-ad-settings-" + std::to_string(::getpid()));
  {
    // The inner block closes the stream, so the text is fully written before the settings are
    // read.
    std::ofstream out(file);
    // Besides good values, the text holds a fill rate above 1 and a misspelt key; both must be
    // reported without spoiling the rest.
    out << R"({"seed": 5, "rewarded": {"fillRate": 0.25, "length": 3, "loadFailures": [{"code": 7, "message": "x"}]},
               "banner": {"fillRate": 1.5}, "interstitial": {"fillrate": 0}})";
  }
  AdNetworkSettings settings;
  std::vector<std::string> problems;
  // Problems do not make the read fail: it returns true, applies what it can and lists what it
  // could not use.
  ASSERT_TRUE(KelvoAnalytics::Sdk::ReadAdNetworkSettings(
      settings, file, {"rewarded.length=8", "initializes=false", "countryCode=DE", "nonsense"}, problems));
  EXPECT_EQ(settings.seed, 5);
  EXPECT_FLOAT_EQ(settings.rewarded.fillRate, 0.25f);
  EXPECT_FLOAT_EQ(settings.rewarded.length, 8) << "the command line comes after the file";
  ASSERT_EQ(settings.rewarded.loadFailures.size(), 1u);
  EXPECT_EQ(settings.rewarded.loadFailures[0].code, 7);
  EXPECT_FALSE(settings.initializes);
  EXPECT_EQ(settings.countryCode, "DE");
  // Compared with freshly built settings instead of a number, so the check holds if the default
  // changes.
  EXPECT_FLOAT_EQ(settings.banner.fillRate, AdNetworkSettings().banner.fillRate);
  // The order is fixed: the unknown key comes before the out-of-range value, although it stands
  // later in the file, and the command line's problem comes last.
  ASSERT_EQ(problems.size(), 3u) << ::testing::PrintToString(problems);
  EXPECT_NE(problems[0].find("$.interstitial.fillrate"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("$.banner.fillRate"), std::string::npos) << problems[1];
  EXPECT_NE(problems[2].find("expected KEY=VALUE"), std::string::npos) << problems[2];

  problems.clear();
  std::filesystem::remove(file);
  // A file that cannot be read is the case that returns false, with a single entry saying so.
  EXPECT_FALSE(KelvoAnalytics::Sdk::ReadAdNetworkSettings(settings, file, {}, problems));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("cannot be read"), std::string::npos);
}

}  // namespace
}  // namespace Vorn::Testing::AdNetwork
