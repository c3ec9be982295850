// The advert actions: interstitial pacing by level starts and time, the two show actions
// from the request to the close, the readiness test, the forced banner and the buttons.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analytics/ads/actions/CanShowInterstitialCondition.h"
#include "analytics/ads/actions/CanShowRewardedVideo.h"
#include "analytics/ads/actions/ChangeButtonInteractive.h"
#include "analytics/ads/actions/ForceInitializeBannerAds.h"
#include "analytics/ads/actions/ShowInterstitial.h"
#include "analytics/ads/actions/ShowRewarded.h"
#include "analytics/ads/components/Button.h"
#include "analytics/ads/components/MaxSdkComponent.h"
#include "analytics/services/LevelCounterService.h"
#include "engine/ui/UiButton.h"
#include "support/AdTestWorld.h"

namespace Vorn::Testing::AdActions {
namespace {

using KelvoAnalytics::Actions::MaxSdkActions::CanShowInterstitialCondition;
using KelvoAnalytics::Actions::MaxSdkActions::CanShowRewardedVideo;
using KelvoAnalytics::Actions::MaxSdkActions::ShowInterstitial;
using KelvoAnalytics::Actions::MaxSdkActions::ShowRewarded;
using KelvoAnalytics::Components::MaxSdkComponent;
using KelvoAnalytics::Sdk::AdFormat;
using KelvoAnalytics::Sdk::AdNetworkSettings;
using KelvoAnalytics::Services::LevelCounterService;

// Records which output ports of a node fired, by name, in order.
class Ports {
 public:
  // The listener keeps its own copy of the name but only a pointer to this recorder, so a Ports
  // object has to stay where it is and outlive the last firing of each port it watches.
  void Watch(Core::Base::OutputCorePort& port, std::string name) {
    port.AddListener(Engine::Callback::From([this, name] { fired.push_back(name); }));
  }
  // Ports watched by one recorder share this list, which is what lets a test check their order
  // relative to each other.
  std::vector<std::string> fired;
};

// --- pacing ------------------------------------------------------------------------------

class Pacing : public ::testing::Test {
 protected:
  // The node is built in a graph, and its address is kept before the graph is handed to the world.
  // The tests then drive that same node through its Execute port.
  Pacing() {
    GraphBuilder graph("Pacing");
    condition = &graph.Action<CanShowInterstitialCondition>();
    ports.Watch(condition->OnInterstitialCanShown, "can");
    ports.Watch(condition->OnInterstitialCantShown, "cant");
    world.Spawn(graph.Release());
  }
  // The decision at level counter `levels` after `seconds` more of game time.
  std::string Decide(int levels, double seconds) {
    // Time passes in frames of 0.1 s, so 20 s becomes 200 frames. The added 0.5 rounds to the
    // nearest frame, because the cast alone would drop one whenever the product fell just short of
    // a whole number. With 0 seconds no frame runs at all.
    if (seconds > 0) world.Step(static_cast<int>(seconds * 10 + 0.5), 0.1f);
    LevelCounterService::SetLevelIndex(levels);
    // Cleared after the frames and just before the request, so the list holds the answer to this
    // decision only.
    ports.fired.clear();
    condition->Execute.Invoke();
    // A decision must fire exactly one port. Two or none gives a text that matches neither
    // expected answer, so the comparison in the test fails.
    return ports.fired.size() == 1 ? ports.fired[0] : "both or neither";
  }
  World world;
  CanShowInterstitialCondition* condition = nullptr;
  Ports ports;
};

// Each "can" restarts both counts. From level 3 at 10 s, levels 4 and 5 are one and two starts on
// and are refused; level 6 is the third and passes. Level 7 is only one start on, but 200 s have
// gone by. Level 9 is then two on from 7 and refused, and level 10 is three on and passes.
TEST_F(Pacing, EveryThirdLevelStartOrAfterTheTimeButNeverTwiceOnOneLevel) {
  EXPECT_EQ(Decide(3, 10), "can") << "the first decision counts from the stored counter itself";
  // The "can" stored the game time and the level at which it was given; later decisions measure
  // from these two static values.
  EXPECT_FLOAT_EQ(CanShowInterstitialCondition::timeOffset, 10.0f);
  EXPECT_EQ(CanShowInterstitialCondition::levelOffset, 3);
  EXPECT_EQ(Decide(4, 20), "cant");
  EXPECT_EQ(Decide(5, 20), "cant");
  EXPECT_EQ(Decide(6, 20), "can");
  EXPECT_EQ(Decide(7, 200), "can") << "the time rule";
  EXPECT_EQ(Decide(9, 10), "cant") << "the level rule now counts from 7";
  EXPECT_EQ(Decide(10, 0), "can");
  // Time alone is not enough while the level rule is on: the counter must also have moved since
  // the last "can", and here it is still 10.
  EXPECT_EQ(Decide(10, 500), "cant") << "no level started since: however much time passed";
}

// Brackets the time limit from both sides: refused at 170 s, allowed at 180 s, refused again 179 s
// later and allowed one second after that. The second wait is counted from the first "can", not
// from the start of the game.
TEST_F(Pacing, WithoutTheLevelRuleOnlyTheTimeCounts) {
  // Zero turns the level rule off, and with it the demand for a new level: the "can" at 180 s
  // comes with the counter still at 0.
  condition->showEveryLevels = 0;
  EXPECT_EQ(Decide(0, 170), "cant");
  EXPECT_EQ(Decide(0, 10), "can");
  EXPECT_EQ(Decide(50, 179), "cant") << "the counter is ignored";
  EXPECT_EQ(Decide(50, 1), "can");
}

// The two nodes don't refer to each other. They meet in the static offsets of
// CanShowInterstitialCondition, which ShowRewarded moves when a video starts, so an interstitial
// doesn't follow closely on a rewarded video.
TEST(ShowRewarded, StartingAVideoRestartsTheInterstitialPacing) {
  AdTestWorld t;
  t.InitializedAdComponent();
  GraphBuilder graph("Rewarded");
  auto& show = graph.Action<ShowRewarded>();
  auto& pacing = graph.Action<CanShowInterstitialCondition>();
  Ports fired;
  fired.Watch(pacing.OnInterstitialCanShown, "can");
  fired.Watch(pacing.OnInterstitialCantShown, "cant");
  t.world.Spawn(graph.Release());
  t.StepSeconds(30);
  // The level has to be set before the show, since the show copies the current counter into
  // levelOffset.
  LevelCounterService::SetLevelIndex(7);
  show.Execute.Invoke();
  EXPECT_EQ(CanShowInterstitialCondition::levelOffset, 7);
  t.StepSeconds(30);
  // Levels 8 and 9 are one and two starts after the 7 recorded by the video, so both are refused;
  // level 10 is the third and passes. Only 30 s have gone by since the show, far too few for the
  // time rule to be what lets it through.
  for (int level : {8, 9}) {
    LevelCounterService::SetLevelIndex(level);
    pacing.Execute.Invoke();
  }
  LevelCounterService::SetLevelIndex(10);
  pacing.Execute.Invoke();
  EXPECT_EQ(fired.fired, (std::vector<std::string>{"cant", "cant", "can"}));
}

// --- showing -----------------------------------------------------------------------------

struct RewardedCase {
  // Becomes the last part of the test's name, so it must be unique in the table and made of
  // letters, digits or underscores, as GoogleTest requires.
  const char* name;
  bool clicked;
  bool closesEarly;
  // The network gives the reward only after it has reported the close. By then the node has ended
  // its show, so the outcome is the one for a video without a reward.
  bool rewardAfterHidden;
  bool failsToDisplay;
  // The complete list in firing order: a port that fires in addition, or too early, fails the case
  // just as a missing one does.
  std::vector<std::string> ports;
};

class RewardedShow : public ::testing::TestWithParam<RewardedCase> {};

// One body for all the outcomes: the case sets how the simulated network behaves, the node runs
// one show, and the names of the ports fired are compared with the row.
TEST_P(RewardedShow, EndsWithTheOutcomePorts) {
  const RewardedCase& c = GetParam();
  auto settings = PredictableNetwork();
  settings.rewarded.length = 2;
  // Rates of exactly 1 or 0 take the chance out of the simulated network, so each row has a single
  // possible outcome.
  settings.rewarded.clickRate = c.clicked ? 1 : 0;
  settings.rewarded.closeEarlyRate = c.closesEarly ? 1 : 0;
  settings.rewarded.displayFailureRate = c.failsToDisplay ? 1 : 0;
  settings.rewardAfterHidden = c.rewardAfterHidden;
  AdTestWorld t(settings);
  t.InitializedAdComponent();
  GraphBuilder graph("Rewarded");
  auto& show = graph.Action<ShowRewarded>();
  Ports ports;
  // The first entry is written as a std::pair because the element type of the list is deduced from
  // it; the bare braces after it are then converted to that type.
  for (auto [port, name] : {std::pair{&show.OnRewardedAvailable, "Available"},
                            {&show.OnRewardedNotReady, "NotReady"},
                            {&show.OnRewardedDisplayed, "Displayed"},
                            {&show.OnRewardedFailedToDisplay, "FailedToDisplay"},
                            {&show.OnRewardedClicked, "Clicked"},
                            {&show.OnRewardedDismissed, "Dismissed"},
                            {&show.OnRewardedReceiveReward, "ReceiveReward"},
                            {&show.OnRewardedReceiveRewardClicked, "ReceiveRewardClicked"},
                            {&show.OnRewardedHidden, "Hidden"},
                            {&show.OnRewardedWatched, "Watched"},
                            {&show.OnExecuted, "Executed"}}) {
    ports.Watch(*port, name);
  }
  t.world.Spawn(graph.Release());
  show.Execute.Invoke();
  // Three seconds outlast the video of two, so the close and a late reward have both arrived
  // before the ports are compared.
  t.StepSeconds(3);
  EXPECT_EQ(ports.fired, c.ports);
  EXPECT_FALSE(show.IsShowing()) << "every listener comes off at the end";
  // The mark for "not ready already said" is still unset, because the video was ready when it was
  // asked for.
  EXPECT_FALSE(show.AlreadyNotReady());
}

// Executed comes before Displayed in the rows that display, so the graph goes on without waiting
// for the video. A reward ends the show with a single port, and Hidden follows only when no reward
// came in time. A click changes the outcome port instead of firing Clicked: ReceiveReward becomes
// ReceiveRewardClicked, and Dismissed becomes Watched.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, RewardedShow,
    ::testing::Values(
        RewardedCase{
            "WatchedToTheReward", false, false, false, false, {"Available", "Executed", "Displayed", "ReceiveReward"}},
        RewardedCase{"ClickedAndWatchedToTheReward",
                     true,
                     false,
                     false,
                     false,
                     {"Available", "Executed", "Displayed", "ReceiveRewardClicked"}},
        RewardedCase{"ClosedBeforeTheReward",
                     false,
                     true,
                     false,
                     false,
                     {"Available", "Executed", "Displayed", "Dismissed", "Hidden"}},
        RewardedCase{"ClickedThenClosedBeforeTheReward",
                     true,
                     true,
                     false,
                     false,
                     {"Available", "Executed", "Displayed", "Watched", "Hidden"}},
        RewardedCase{"RewardAfterTheClose",
                     false,
                     false,
                     true,
                     false,
                     {"Available", "Executed", "Displayed", "Dismissed", "Hidden"}},
        RewardedCase{"FailedToDisplay", false, false, false, true, {"Available", "Executed", "FailedToDisplay"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The node remembers that it has said NotReady, so a player pressing again while the video loads
// gets one message, not one per press. The end of a show clears that memory, which is why NotReady
// appears a second time at the end of the list.
TEST(ShowRewarded, SaysNotReadyOnceUntilAShowEnds) {
  auto settings = PredictableNetwork(1.0f);
  AdTestWorld t(settings);
  t.AdComponent().Init();
  GraphBuilder graph("Rewarded");
  auto& show = graph.Action<ShowRewarded>();
  Ports ports;
  ports.Watch(show.OnRewardedNotReady, "NotReady");
  ports.Watch(show.OnRewardedAvailable, "Available");
  ports.Watch(show.OnRewardedReceiveReward, "ReceiveReward");
  t.world.Spawn(graph.Release());
  // One frame lets the SDK finish starting and the first load begin; the video itself is not there
  // yet.
  t.world.Step();
  show.Execute.Invoke();
  show.Execute.Invoke();
  EXPECT_EQ(ports.fired, std::vector<std::string>{"NotReady"});
  // Long enough for the load to finish, so the next request finds a video and fires Available.
  t.StepSeconds(1.2);
  show.Execute.Invoke();
  show.Execute.Invoke();  // on screen: the video is used up, and this node is still showing it
  // The video plays to its reward here, and the close sets off the next load. That load has not
  // finished when the last request arrives.
  t.StepSeconds(1.2);
  show.Execute.Invoke();  // the next video is still loading
  EXPECT_EQ(ports.fired, (std::vector<std::string>{"NotReady", "Available", "ReceiveReward", "NotReady"}));
}

// The relays are static and outlive the node, so a node that goes away during a show has to take
// its own listeners off them.
TEST(ShowRewarded, ANodeGoneWhileItsVideoIsOnScreenHearsNothingMore) {
  AdTestWorld t;
  t.InitializedAdComponent();
  GraphBuilder graph("Rewarded");
  auto& show = graph.Action<ShowRewarded>();
  auto& object = t.world.Spawn(graph.Release());
  show.Execute.Invoke();
  // Shows that the node really was listening; without this the count of zero at the end would
  // prove nothing. It is an assertion because the rest has no meaning if it fails.
  ASSERT_EQ(MaxSdkComponent::onRewardedAdHidden.Count(), 1u);
  // The object is gone before any more time passes, so the close finds it missing. The show
  // reference must not be used from here on; the checks go through the static relay.
  t.world.App().DestroyImmediate(object);
  t.world.App().ReleaseDestroyed();
  t.StepSeconds(2);  // the close reaches the relays the node listened to
  EXPECT_EQ(MaxSdkComponent::onRewardedAdHidden.Count(), 0u);
}

// Two differences from the rewarded node: each request that finds nothing loaded fires NotReady,
// and what happens on screen is held back until the close, then passed on in one go.
TEST(ShowInterstitial, SaysNotReadyEveryTimeAndReportsTheWholeShowAtTheClose) {
  AdTestWorld t(PredictableNetwork(5.0f));
  t.InitializedAdComponent();
  GraphBuilder graph("Interstitial");
  auto& show = graph.Action<ShowInterstitial>();
  Ports ports;
  for (auto [port, name] : {std::pair{&show.OnInterstitialAvailable, "Available"},
                            {&show.OnInterstitialNotReady, "NotReady"},
                            {&show.OnInterstitialDisplayed, "Displayed"},
                            {&show.OnInterstitialFailedToDisplay, "FailedToDisplay"},
                            {&show.OnInterstitialClicked, "Clicked"},
                            {&show.OnInterstitialHidden, "Hidden"},
                            {&show.OnInterstitialWatched, "Watched"}}) {
    ports.Watch(*port, name);
  }
  t.world.Spawn(graph.Release());
  show.Execute.Invoke();
  show.Execute.Invoke();
  t.StepSeconds(5);
  show.Execute.Invoke();
  // One frame is enough for the advert to come up, so the missing Displayed shows that the node is
  // holding it back.
  t.world.Step();
  EXPECT_EQ(ports.fired, (std::vector<std::string>{"NotReady", "NotReady", "Available"}))
      << "displayed, but nothing said until the close";
  t.StepSeconds(1.5);
  EXPECT_EQ(ports.fired,
            (std::vector<std::string>{"NotReady", "NotReady", "Available", "Displayed", "Watched", "Hidden"}));
}

// Takes the conditions away one at a time: first there is no component, then everything is in
// place, then the network is gone.
TEST(CanShowRewardedVideo, NeedsAReadyVideoANetworkAndAComponent) {
  AdTestWorld t;
  GraphBuilder graph("Check");
  auto& check = graph.Action<CanShowRewardedVideo>();
  Ports ports;
  ports.Watch(check.CanShown, "can");
  ports.Watch(check.CantShown, "cant");
  t.world.Spawn(graph.Release());
  check.Execute.Invoke();
  t.InitializedAdComponent();
  check.Execute.Invoke();
  // No frame passes between this and the next request, so the video is still loaded and the answer
  // changes through the network alone. The condition therefore asks for reachability on each
  // Execute.
  t.device->SetReachabilityProbe([] { return Engine::NetworkReachability::NotReachable; });
  check.Execute.Invoke();
  EXPECT_EQ(ports.fired, (std::vector<std::string>{"cant", "can", "cant"}));
}

// The first Execute comes before there is any ad component and still fires OnExecuted, so a graph
// chained to this node doesn't stall when adverts are missing.
TEST(ForceInitializeBannerAds, PutsTheBannerUpOnceTheSdkIsReadyAndAlwaysGoesOn) {
  AdTestWorld t;
  GraphBuilder graph("Banner");
  auto& force = graph.Action<KelvoAnalytics::Actions::MaxSdkActions::ForceInitializeBannerAds>();
  int executed = 0;
  force.OnExecuted.AddListener(Engine::Callback::From([&] { ++executed; }));
  t.world.Spawn(graph.Release());
  force.Execute.Invoke();
  auto& ads = t.AdComponent();
  // Switched off before Init, so the start-up makes no banner and bannerInitialized can only have
  // been set by the second Execute.
  ads.banner = false;
  ads.Init();
  t.world.Step();
  force.Execute.Invoke();
  EXPECT_EQ(executed, 2);
  EXPECT_TRUE(MaxSdkComponent::bannerInitialized);
}

// The switch acts on the UiButton of its own graph object, and the relay turns a click on that
// button into its OnClick port.
TEST(Buttons, TheButtonSwitchTurnsItsButtonOffAndOnAndTheGraphButtonRelaysClicks) {
  World world;
  GraphBuilder graph("Claim");
  auto& button = graph.Object().AddComponent<Engine::Ui::UiButton>();
  auto& relay = graph.Component<KelvoAnalytics::Components::Button>();
  auto& change = graph.Action<KelvoAnalytics::Actions::ChangeButtonInteractive>();
  // The call is bound by type and method name, as text. Renaming the component's Click or its
  // namespace would not fail to compile here, but the click would no longer arrive.
  button.onClick.AddCall(graph.Object(), "Vorn.KelvoAnalytics.Components.Button", "Click");
  int clicks = 0;
  relay.OnClick.AddListener(Engine::Callback::From([&] { ++clicks; }));
  world.Spawn(graph.Release());
  EXPECT_TRUE(button.Click());
  change.Disable.Invoke();
  EXPECT_FALSE(button.Click());
  change.Enable.Invoke();
  // CallClick fires the relay without going through the UiButton. The total of 2 is the first real
  // click plus this one; the click on the disabled button adds nothing.
  relay.CallClick.Invoke();
  EXPECT_TRUE(button.interactable);
  EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace Vorn::Testing::AdActions
