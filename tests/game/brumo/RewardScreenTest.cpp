// The level end played through content/: the demo scene finishes its level after three
// seconds into the reward screen (content/templates/RewardScreen.template.json), the dial
// swings, and the player claims or declines on the simulated network. What is paid, what
// is saved, and the analytics file the level's events go to are checked end to end.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "game/brumo/actions/RewardHolders.h"
#include "modules/resources/models/QuantitativeResourceScriptableModel.h"
#include "support/AdTestWorld.h"

namespace Vorn::Testing::RewardScreen {
namespace {

using KelvoAnalytics::Sdk::AdNetworkSettings;
using QuantitativeResource::Models::QuantitativeResourceScriptableModel;

// Start builds a world with a simulated advert network, loads the demo scene and steps past the
// end of the level, so a test body begins with the reward screen already found. From there a test
// finds objects by name, presses buttons, steps time and reads the coin balance and the sent
// events. Start is separate from SetUp because each test first adjusts the network settings that
// the world is built with.
class RewardScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* source = std::getenv("VORN_SOURCE_DIR");
    // Skipping in SetUp also keeps the test body from running, so no test goes on with an empty
    // content path.
    if (!source) GTEST_SKIP() << "VORN_SOURCE_DIR is not set";
    content = std::filesystem::path(source) / "content";
  }
  void Start(AdNetworkSettings settings = Settings(), KelvoAnalytics::Sdk::JsonLinesOptions events = {}) {
    t = std::make_unique<AdTestWorld>(std::move(settings), std::move(events));
    auto& app = t->world.App();
    assets = &app.AddSystem<Engine::AssetDatabase>(content);
    scenes = &app.AddSystem<Engine::SceneManager>(app, *assets);
    ASSERT_TRUE(scenes->LoadSceneNow("RewardDemo"));
    // The level lasts three seconds; the extra half second lets the screen open before it is
    // looked up.
    t->StepSeconds(3.5);
    screen = app.Find("RewardScreen");
    ASSERT_NE(screen, nullptr);
  }
  static AdNetworkSettings Settings() {
    auto settings = PredictableNetwork(0.2f);
    // With an advert this short, half a second after a claim is still inside it and one and a half
    // seconds is past its end.
    settings.rewarded.length = 1;
    return settings;
  }
  Engine::SceneObject& Find(const char* name) {
    Engine::SceneObject* object = t->world.App().Find(name);
    // Fatal gtest checks need a function that returns void, so a missing object is thrown instead,
    // and gtest reports the exception as a failure of the running test.
    if (!object) throw std::runtime_error(std::string("no object ") + name);
    return *object;
  }
  Engine::Ui::UiButton& ButtonOf(const char* name) { return *Find(name).GetComponent<Engine::Ui::UiButton>(); }
  std::string TextOf(const char* name) { return Find(name).GetComponent<Engine::Ui::UiText>()->Text(); }
  // Goes through the game's own normalisation, so the ranges the tests wait for are on the scale
  // that function returns.
  float NeedleAngle() {
    return Game::Brumo::Actions::Detail::NormalizedAngle(Find("Needle").GetTransform().EulerAngles().z);
  }
  // Steps until the swinging needle stands where `wanted` says, at most a few swings.
  bool NeedleWhere(const std::function<bool(float)>& wanted) {
    // The angle is tested before each step, so a needle already in place costs no time, and on
    // success the world stands still at that angle for the click that follows. After 600 steps
    // without a match the result is false, which fails the caller's check instead of looping
    // forever.
    for (int i = 0; i < 600; ++i) {
      if (wanted(NeedleAngle())) return true;
      t->world.Step();
    }
    return false;
  }
  std::int32_t Coins() { return assets->Get<QuantitativeResourceScriptableModel>("Coins")->Amount(); }
  std::vector<std::string> EventNames() {
    std::vector<std::string> names;
    for (const auto& event : t->SentEvents()) names.push_back(event["event"]);
    return names;
  }
  // Gives the first event of that name. The ordered JSON type keeps members in the order they were
  // written, which is what lets the tests compare dump() with exact text. For a name that was not
  // sent the result is null, so a comparison of its values fails without throwing.
  nlohmann::ordered_json Event(const std::string& name) {
    for (const auto& event : t->SentEvents()) {
      if (event["event"] == name) return event;
    }
    return {};
  }
  std::string CurrentScene() { return scenes->CurrentScene() ? scenes->CurrentScene()->Name() : "none"; }

  std::filesystem::path content;
  // Owns the world. The three raw pointers below lead into it and must not be used after it is
  // reset.
  std::unique_ptr<AdTestWorld> t;
  Engine::AssetDatabase* assets = nullptr;
  Engine::SceneManager* scenes = nullptr;
  Engine::SceneObject* screen = nullptr;
};

TEST_F(RewardScreenTest, TheLevelEndsIntoTheDialAndAClaimedAdvertPaysTheMultipliedRewardAndSavesIt) {
  // The process id keeps test processes running side by side out of each other's folder, and the
  // removal below clears what an earlier run with the same id left.
  const auto folder = std::filesystem::temp_directory_path() / ("vorn-reward-screen-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  KelvoAnalytics::Sdk::JsonLinesOptions events;
  events.file = folder / "analytics" / "events.jsonl";
  Start(Settings(), events);
  ASSERT_TRUE(screen->ActiveInHierarchy()) << "the level finished into the reward screen";
  EXPECT_EQ(TextOf("Decline"), "No, thanks (<sprite=0>400)") << "the plain reward of creature level 1";
  std::vector<std::string> offers;
  for (int i = 0; i < 90; ++i) {
    t->world.Step();
    // An offer is stored only when it differs from the last one stored, so three entries mean that
    // the text changed at least twice during the 90 steps.
    if (offers.empty() || offers.back() != TextOf("Amount")) offers.push_back(TextOf("Amount"));
  }
  EXPECT_GE(offers.size(), 3u) << "the needle swings and the offer follows it: " << ::testing::PrintToString(offers);
  EXPECT_TRUE(ButtonOf("Claim").interactable) << "an advert is ready";
  EXPECT_TRUE(Find("Ready").ActiveSelf()) << "and the status says so";

  // In this range the dial offers 2.5 times the plain 400, that is 1000, shown as 1K. The click
  // has to follow without a step between, or the needle would move on.
  ASSERT_TRUE(NeedleWhere([](float z) { return z >= 185 && z <= 200; }));
  EXPECT_EQ(TextOf("Amount"), "1K");
  ASSERT_TRUE(ButtonOf("Claim").Click());
  EXPECT_TRUE(t->Network().IsShowing()) << "the advert covers the screen";
  EXPECT_FALSE(Find("Decline").ActiveSelf()) << "one offer at a time";
  const float stoppedAt = NeedleAngle();
  // Still inside the one-second advert, so a needle that kept swinging behind it would show up
  // here.
  t->StepSeconds(0.5);
  EXPECT_FLOAT_EQ(NeedleAngle(), stoppedAt) << "the needle stays where the claim stopped it";
  // One and a half seconds after the claim the advert has run its length and the reward is due.
  t->StepSeconds(1);
  EXPECT_EQ(Coins(), 200 + 1000) << "the authored 200 and 2.5 x 400";
  EXPECT_TRUE(t->world.LogLines().Contains("Save Success: Coins"));
  // Leaves time for the change to the board scene, and for a second payment to show if there were
  // one.
  t->StepSeconds(2);
  EXPECT_EQ(CurrentScene(), "Board");
  EXPECT_EQ(Coins(), 1200) << "paid once";

  // Read back from the analytics file, one event a line.
  EXPECT_EQ(EventNames(),
            (std::vector<std::string>{"level_start", "level_finish", "video_ads_started", "video_ads_watch"}));
  // The text is compared whole, so a renamed, added or reordered member fails as surely as a wrong
  // value.
  EXPECT_EQ(Event("level_start")["values"].dump(),
            R"({"level_count":1,"level_diff":"normal","level_type":"normal","level_loop":1,"level_random":false})");
  EXPECT_EQ(Event("level_finish")["values"].dump(),
            R"({"level_number":1,"level_count":1,"level_diff":"normal","level_type":"normal","level_loop":1,)"
            R"("level_random":false,"result":"win","time":3,"progress":0,"continue":0})");
  EXPECT_EQ(Event("video_ads_watch")["values"].dump(),
            R"({"ad_type":"rewarded","placement":"additional_reward_on_win","result":"watched","connection":true})");
  // The network key must not turn up in any log line.
  for (const auto& line : t->world.LogLines().Texts()) EXPECT_EQ(line.find("demo-sdk-key"), std::string::npos);
  // The world goes before its folder, so that nothing it does while closing can touch the events
  // file after the removal.
  t.reset();
  std::filesystem::remove_all(folder);
}

TEST_F(RewardScreenTest, ARewardedAdvertThatFailsToDisplayPaysOnlyThePlainReward) {
  auto settings = Settings();
  // A rate of 1 makes the failure certain. The needle is still stopped on the 1K offer, so a
  // balance of 600, which is 200 + 400, shows that the multiplier was dropped.
  settings.rewarded.displayFailureRate = 1;
  Start(settings);
  ASSERT_TRUE(NeedleWhere([](float z) { return z >= 185 && z <= 200; }));
  ASSERT_TRUE(ButtonOf("Claim").Click());
  t->StepSeconds(0.5);
  EXPECT_EQ(Coins(), 600);
  EXPECT_EQ(Event("video_ads_watch")["values"]["result"], "failed_to_display");
  t->StepSeconds(2);
  EXPECT_EQ(Coins(), 600) << "and only once";
}

TEST_F(RewardScreenTest, AnAdvertClosedBeforeItsRewardPaysThePlainRewardOnce) {
  auto settings = Settings();
  settings.rewarded.closeEarlyRate = 1;
  Start(settings);
  // Another part of the dial than in the tests above; the offer there does not matter, since the
  // plain 400 is what gets paid.
  ASSERT_TRUE(NeedleWhere([](float z) { return z > 205 && z < 240; }));
  ASSERT_TRUE(ButtonOf("Claim").Click());
  t->StepSeconds(2);
  EXPECT_EQ(Coins(), 600);
  EXPECT_EQ(Event("video_ads_watch")["values"]["result"], "canceled");
}

// One way of having no advert. The name becomes the last part of the test's name, so it may hold
// only letters, digits and underscores.
struct NoAdvertCase {
  const char* name;
  bool initializes;
  float fillRate;
};

class NoAdverts : public RewardScreenTest, public ::testing::WithParamInterface<NoAdvertCase> {};

TEST_P(NoAdverts, LeaveTheClaimOffAndTheDeclinePaysThePlainReward) {
  auto settings = Settings();
  settings.initializes = GetParam().initializes;
  settings.rewarded.fillRate = GetParam().fillRate;
  Start(settings);
  // Gives an advert three more seconds to become ready, so a claim that is still off is not merely
  // early.
  t->StepSeconds(3);
  EXPECT_FALSE(ButtonOf("Claim").interactable);
  EXPECT_FALSE(ButtonOf("Claim").Click()) << "nothing to claim with";
  EXPECT_FALSE(Find("Ready").ActiveSelf());
  ASSERT_TRUE(ButtonOf("Decline").Click());
  EXPECT_EQ(Coins(), 600);
  EXPECT_FALSE(ButtonOf("Decline").Click()) << "pressed once, paid once";
  t->StepSeconds(1);
  EXPECT_EQ(Coins(), 600);
  EXPECT_EQ(CurrentScene(), "Board");
}

// Each case breaks one thing: the first would fill every request but never initialises, the second
// initialises but fills none.
INSTANTIATE_TEST_SUITE_P(Networks, NoAdverts,
                         ::testing::Values(NoAdvertCase{"SdkNeverInitialises", false, 1},
                                           NoAdvertCase{"NetworkAlwaysFails", true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Vorn::Testing::RewardScreen
