// The level end: the plain and the multiplied reward by the dial's needle, the two labels,
// the level's analytics record and number, the level time, the joystick's release, the
// advert status, and the dial's swing.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analytics/metrics/components/LevelAnalyticsData.h"
#include "core/components/RigidbodyComponent.h"
#include "core/orm/Storage.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UiText.h"
#include "game/brumo/actions/ApplyWinReward.h"
#include "game/brumo/actions/ApplyWinRewardMultiplied.h"
#include "game/brumo/actions/CalculateWinReward.h"
#include "game/brumo/actions/CheckAdsStatus.h"
#include "game/brumo/actions/FillAnalyticsData.h"
#include "game/brumo/actions/FillLevelStateTime.h"
#include "game/brumo/actions/SetAdsStatus.h"
#include "game/brumo/actions/StopCheck.h"
#include "game/brumo/actions/UpdateClaimRewardValue.h"
#include "game/brumo/components/RewardDial.h"
#include "game/brumo/models/AdsStatusScriptableModel.h"
#include "game/brumo/models/EnvironmentScriptableList.h"
#include "game/brumo/models/PlayerPrefabScriptableList.h"
#include "modules/joystick/Interfaces.h"
#include "modules/levels/models/LevelStateScriptableModel.h"
#include "modules/resources/models/QuantitativeResourceScriptableModel.h"
#include "support/Graph.h"
#include "support/World.h"

namespace Vorn::Testing::LevelEnd {
namespace {

namespace Actions = Game::Brumo::Actions;
using Game::Brumo::Models::PlayerPrefabModel;
using Game::Brumo::Models::PlayerPrefabScriptableList;
using KelvoAnalytics::Types::AdPlacement;
using QuantitativeResource::Models::QuantitativeResourceScriptableModel;

// Builds two objects over the same level, coins and creature list. One carries the decline label
// and the two paying actions and reads a separate needle object; the other carries the claim label
// and reads its own rotation. A test picks the reward through the level and the factor through
// Needle, then runs the actions by hand.
class RewardTest : public WorldTest {
 protected:
  RewardTest() {
    // Rewards for levels 1 to 3: a plain one, one large enough to be shortened on a label, and one
    // that tests the precision of the multiplied amount.
    for (int reward : {150, 1500, 2999999}) {
      auto entry = std::make_shared<PlayerPrefabModel>();
      entry->SetWinRewardAmount(reward);
      creatures.Data()->push_back(entry);
    }
    level.SetAmount(1);
    needle = &world.Create("Needle");
    GraphBuilder graph("Reward");
    auto& handler = graph.Component<QuantitativeResource::Components::QuantitativeResourceHandler>();
    // The handler's first resource is the level that selects the creature entry; the second is the
    // purse that the reward is paid into.
    handler.quantitativeResource = &level;
    handler.secondaryResource = &coins;
    graph.Component<PlayerPrefabHolder>().playerPrefab = &creatures;
    label = &graph.Object().AddComponent<Engine::Ui::UiText>();
    graph.Component<Actions::TextHolder>().textComponent = label;
    graph.Component<Actions::SceneObjectHolder>().sceneObjectComponent = needle;
    decline = &graph.Action<Actions::CalculateWinReward>();
    plain = &graph.Action<Actions::ApplyWinReward>();
    multiplied = &graph.Action<Actions::ApplyWinRewardMultiplied>();
    // The world takes the finished object over. The pointers collected above still refer to its
    // components and actions, so they are usable only while the object lives.
    world.Spawn(graph.Release());

    // The claim label reads the needle of its own object.
    GraphBuilder claimGraph("Needle Label");
    auto& claimHandler = claimGraph.Component<QuantitativeResource::Components::QuantitativeResourceHandler>();
    claimHandler.quantitativeResource = &level;
    claimHandler.secondaryResource = &coins;
    claimGraph.Component<PlayerPrefabHolder>().playerPrefab = &creatures;
    claimLabel = &claimGraph.Object().AddComponent<Engine::Ui::UiText>();
    claimGraph.Component<Actions::TextHolder>().textComponent = claimLabel;
    claim = &claimGraph.Action<Actions::UpdateClaimRewardValue>();
    claimObject = &world.Spawn(claimGraph.Release());
  }
  // Turns both needles to the same angle. Turning only one would let the label and the payment use
  // different factors, and comparing them would mean nothing.
  void Needle(float degrees) {
    needle->GetTransform().SetLocalEulerAngles({0, 0, degrees});
    claimObject->GetTransform().SetLocalEulerAngles({0, 0, degrees});
  }

  PlayerPrefabScriptableList creatures{"Creatures"};
  QuantitativeResourceScriptableModel level{"MaxItemLevel"};
  QuantitativeResourceScriptableModel coins{"Coins"};
  Engine::SceneObject* needle = nullptr;
  Engine::SceneObject* claimObject = nullptr;
  Engine::Ui::UiText* label = nullptr;
  Engine::Ui::UiText* claimLabel = nullptr;
  Actions::CalculateWinReward* decline = nullptr;
  Actions::ApplyWinReward* plain = nullptr;
  Actions::ApplyWinRewardMultiplied* multiplied = nullptr;
  Actions::UpdateClaimRewardValue* claim = nullptr;
};

TEST_F(RewardTest, TheDialsBandsSetTheFactorAndTheClaimPaysWhatItsLabelShows) {
  // With a reward of 150, 180 to 205 degrees gives 2.5 times (375), above 205 to 245 gives 2 times
  // (300), above 245 to 300 gives 1.5 times (225), and the angles tested outside that give the
  // plain 150. An upper edge belongs to the lower band. Angles are brought into one turn first:
  // -90 counts as 270 and 550 as 190. `extra` is the part above the plain reward.
  const struct {
    float degrees;
    const char* label;
    std::int32_t extra;
  } cases[] = {
      {190, "375", 225},  {180, "375", 225},   {205, "375", 225}, {205.5f, "300", 150},
      {245, "300", 150},  {245.5f, "225", 75}, {300, "225", 75},  {300.5f, "150", 0},
      {179.5f, "150", 0}, {0, "150", 0},       {-90, "225", 75},  {550, "375", 225},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.degrees);
    Needle(c.degrees);
    claim->ExecuteAction();
    EXPECT_EQ(claimLabel->Text(), c.label);
    // Starting from an empty purse makes the balance equal to what this claim paid.
    coins.SetAmount(0);
    // Both actions together make up the claim. At 190 degrees the plain one pays 150 and the
    // multiplied one only the remaining 225, for 375 in total; if the second paid the full
    // product, the player would get 525.
    plain->ExecuteAction();
    multiplied->ExecuteAction();
    EXPECT_EQ(coins.Amount(), 150 + c.extra);
    EXPECT_EQ(std::to_string(coins.Amount()), c.label) << "the claimed total is the offer";
  }
}

TEST_F(RewardTest, TheDeclineLabelShowsThePlainRewardShortAndLargeRewardsStayExact) {
  decline->ExecuteAction();
  EXPECT_EQ(label->Text(), "No, thanks (<sprite=0>150)");
  level.SetAmount(2);
  // 1500 is shortened to 1.5K on the label only; the amount paid is not rounded that way.
  decline->ExecuteAction();
  EXPECT_EQ(label->Text(), "No, thanks (<sprite=0>1.5K)");
  level.SetAmount(3);
  // Factor 2.5 on 2,999,999 gives 7,499,997.5, and the half coin is dropped. The plain action pays
  // 2,999,999, so the multiplied one has to add 4,499,998.
  Needle(190);
  coins.SetAmount(0);
  plain->ExecuteAction();
  multiplied->ExecuteAction();
  EXPECT_EQ(coins.Amount(), 7499997) << "2.5 x 2,999,999 in single precision, still exact";
  // Only 647 below the largest 32-bit value, so adding 2,999,999 must stop at the limit and not
  // wrap to a negative balance.
  coins.SetAmount(2147483000);
  plain->ExecuteAction();
  EXPECT_EQ(coins.Amount(), 2147483647) << "saturates";
}

TEST_F(RewardTest, ALevelWithoutACreatureEntryPaysNothingAndStopsTheChain) {
  // One level below the first entry and one above the third, the two ways a level can miss the
  // list.
  for (std::int32_t bad : {0, 4}) {
    level.SetAmount(bad);
    // A balance other than zero shows both a wrong payment and an accidental reset.
    coins.SetAmount(10);
    // The exception leaves ExecuteAction, so actions chained after it do not run as though the
    // reward had been paid. The lookup has to fail before the coins are touched.
    for (Core::Base::CoreAction* action : std::initializer_list<Core::Base::CoreAction*>{plain, multiplied, decline}) {
      EXPECT_THROW(action->ExecuteAction(), std::out_of_range);
    }
    EXPECT_EQ(coins.Amount(), 10);
  }
}

// Sets up five environments, so levels 1 to 5 have an entry, and one object on which the two
// actions share the analytics record, the level and the level state. FillLevelStateTime writes to
// the state; FillAnalyticsData writes to the record and can take the time from that state.
class AnalyticsRecordTest : public WorldTest {
 protected:
  AnalyticsRecordTest() {
    for (const char* name : {"Meadow", "Forest", "Desert", "Swamp", "Tundra"}) {
      auto entry = std::make_shared<Game::Brumo::Models::EnvironmentModel>();
      // The record's level name comes from the name of this prefab object, not from the entry,
      // whose own name is left unset. Level 3 therefore reads "Desert World".
      entry->SetEnvPrefab(&world.Create(std::string(name) + " World"));
      environments.Data()->push_back(entry);
    }
    GraphBuilder graph("Level");
    record = &graph.Component<KelvoAnalytics::Components::LevelAnalyticsData>();
    graph.Component<QuantitativeResource::Components::QuantitativeResourceHandler>().quantitativeResource = &level;
    graph.Component<Game::Brumo::Components::EnvironmentScriptableListHolder>().SetEnvironment(&environments);
    handler = &graph.Component<LevelLogic::Components::LevelStateHandler>();
    handler->levelState = &state;
    fill = &graph.Action<Actions::FillAnalyticsData>();
    time = &graph.Action<Actions::FillLevelStateTime>();
    world.Spawn(graph.Release());
  }
  // Reads what the fill action left in the preferences, where the level number lives on between
  // plays.
  std::int32_t Stored(const char* key) { return Core::Packages::ScriptableORM::CurrentPreferenceStore().GetInt(key); }

  Game::Brumo::Models::EnvironmentScriptableList environments{"Environments"};
  QuantitativeResourceScriptableModel level{"MaxItemLevel"};
  LevelLogic::Models::LevelStateScriptableModel state{"LevelState"};
  KelvoAnalytics::Components::LevelAnalyticsData* record = nullptr;
  LevelLogic::Components::LevelStateHandler* handler = nullptr;
  Actions::FillAnalyticsData* fill = nullptr;
  Actions::FillLevelStateTime* time = nullptr;
};

TEST_F(AnalyticsRecordTest, TheLevelNumberCountsNewHighestLevelsAndAReplayRepeatsIt) {
  // Level 3 is a first highest level and gets number 1, and its replay keeps 1. Level 5 is higher
  // and gets 2. Going back to level 2 keeps 2, as does playing 5 again. The name follows the level
  // being played throughout, even when the number stays.
  const struct {
    std::int32_t level;
    std::int32_t number;
    const char* name;
  } plays[] = {{3, 1, "Desert World"},
               {3, 1, "Desert World"},
               {5, 2, "Tundra World"},
               {2, 2, "Forest World"},
               {5, 2, "Tundra World"}};
  for (const auto& play : plays) {
    level.SetAmount(play.level);
    fill->ExecuteAction();
    EXPECT_EQ(record->levelNumber, play.number) << play.level;
    EXPECT_EQ(record->levelName, play.name);
  }
  // The highest level is remembered, not the one last played: had level 2 been stored in between,
  // the final play of 5 would have counted as new and given 3.
  EXPECT_EQ(Stored("LastBrumo"), 5);
  EXPECT_EQ(Stored("LevelIdx"), 2);
}

TEST_F(AnalyticsRecordTest, TheLevelTimeGoesIntoTheStateAndFromThereIntoTheRecordWhenAsked) {
  // The fill action needs a level with an environment entry, since the list refuses levels it has
  // none for.
  level.SetAmount(1);
  // 75 steps of 0.1 seconds make 7.5 seconds. The tolerance below leaves room for about one step,
  // and the values it allows all cut down to the same 7 whole seconds.
  world.Step(75, 0.1f);
  time->ExecuteAction();
  EXPECT_NEAR(state.LevelTime(), 7.5f, 0.11f);
  fill->ExecuteAction();
  // The state already holds the time, but without timeFromModel the fill leaves the record's field
  // alone.
  EXPECT_EQ(record->levelTime, 0) << "not asked";
  fill->timeFromModel = true;
  fill->ExecuteAction();
  EXPECT_EQ(record->levelTime, 7) << "whole seconds";
}

// An axis the test sets, for the creature's movable.
struct TestAxis final : Core::Packages::Joystick::Interfaces::IAxis2D {
  Engine::Vec2 value{0, 0};
  Engine::Vec2 Axis() const override { return value; }
  void SetAxis(const Engine::Vec2& axis) override { value = axis; }
};

TEST(StopCheck, FiresOnceForEachReleaseOfTheJoystick) {
  World world;
  // The movable shares ownership of the axis, while the test keeps a reference so that it can
  // change the input between frames.
  auto axisValue = std::make_shared<TestAxis>();
  TestAxis& axis = *axisValue;
  GraphBuilder graph("Creature");
  auto& body = graph.Object().AddComponent<Engine::Rigidbody>();
  graph.Component<Core::Components::RigidbodyComponent>().Rigidbody = &body;
  auto& movable = graph.Component<JoysticToRigidbody::Components::KinematicMovable>();
  movable.InputAxis.SetValue(axisValue);
  auto& check = graph.Action<Actions::StopCheck>();
  int stops = 0;
  check.onStop.AddListener(Engine::Callback::From([&] { ++stops; }));
  world.Spawn(graph.Release());
  // The stick is deflected in frames 2 to 4 and let go in frame 5, which gives the first stop.
  // Frame 6 is still at rest and adds none. In frame 7, 0.01 is too small to count as a
  // deflection. Frame 8 deflects fully, and frame 9 at (0.02, 0.01) already counts as released,
  // giving the second stop; frame 10 adds nothing.
  const Engine::Vec2 frames[] = {{0, 0}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.6f, 0},      {0, 0},
                                 {0, 0}, {0.01f, 0},   {0, 1},       {0.02f, 0.01f}, {0, 0}};
  std::vector<int> seen;
  for (const auto& frame : frames) {
    axis.value = frame;
    // Run once per frame by hand, without stepping the world. The action must remember whether the
    // previous call saw a deflection, because a release only shows by comparison with it.
    check.ExecuteAction();
    seen.push_back(stops);
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1, 2, 2}))
      << "held still never stops; a deflection below the threshold counts as let go";
}

TEST(AdsStatus, TheRecordedAdvertGatesItsOwnPlacementAndAnotherPlacementGoesItsWay) {
  World world;
  Game::Brumo::Models::AdsStatusScriptableModel status{"AdsStatus"};
  GraphBuilder graph("Status");
  // Both actions find the status through this holder on their own object, so what one writes the
  // other reads.
  graph.Component<Game::Brumo::Components::AdsStatusHolder>().adsStatusModel = &status;
  auto& set = graph.Action<Actions::SetAdsStatus>();
  auto& check = graph.Action<Actions::CheckAdsStatus>();
  std::vector<std::string> fired;
  check.Watched.AddListener(Engine::Callback::From([&] { fired.push_back("watched"); }));
  check.AnotherPlacement.AddListener(Engine::Callback::From([&] { fired.push_back("another"); }));
  check.OnExecuted.AddListener(Engine::Callback::From([&] { fired.push_back("go on"); }));
  world.Spawn(graph.Release());

  set.placement = AdPlacement::additional_reward_on_win;
  set.watched = true;
  set.clicked = true;
  // Copies the action's placement and both flags to the asset together, replacing the whole
  // recorded advert status.
  set.ExecuteAction();
  EXPECT_TRUE(status.Watched());
  EXPECT_TRUE(status.Clicked());
  EXPECT_EQ(status.Placement(), AdPlacement::additional_reward_on_win);
  // A placement other than the recorded one fires only AnotherPlacement. It does not fire
  // OnExecuted as well, so the normal chain does not go on.
  check.placement = AdPlacement::get_bonus_egg;
  check.ExecuteAction();
  // The placement now matches and the advert was watched, so only Watched fires.
  check.placement = AdPlacement::additional_reward_on_win;
  check.ExecuteAction();
  // With the same placement but no watched advert, the check goes on through OnExecuted. The
  // clicked flag is still true and plays no part in the choice.
  set.watched = false;
  set.ExecuteAction();
  check.ExecuteAction();
  EXPECT_EQ(fired, (std::vector<std::string>{"another", "watched", "go on"}));
}

TEST(RewardDial, SwingsBetweenItsAnglesUntilStoppedAndTellsEveryMove) {
  World world;
  GraphBuilder graph("Needle");
  auto& dial = graph.Component<Game::Brumo::Components::RewardDial>();
  dial.sweepTime = 1;
  int moves = 0;
  int stops = 0;
  // Connected before Spawn, because the dial starts swinging when it is enabled and may announce a
  // move before the first step.
  dial.OnSwung.AddListener(Engine::Callback::From([&] { ++moves; }));
  dial.OnStopped.AddListener(Engine::Callback::From([&] { ++stops; }));
  auto& needle = world.Spawn(graph.Release());
  EXPECT_TRUE(dial.IsSwinging()) << "from its enabling";
  // Starting values beyond any angle the dial reaches, so the first sample replaces both.
  float low = 1000;
  float high = -1000;
  // 40 steps of 0.05 seconds are 2 seconds, twice the sweep time, which is enough to visit both
  // ends.
  for (int i = 0; i < 40; ++i) {
    world.Step(1, 0.05f);
    const float z = Actions::Detail::NormalizedAngle(needle.GetTransform().LocalEulerAngles().z);
    // The swing stays between 180 and 360, so a reading under 90 can only be the upper end wrapped
    // around. Without the correction it would become the lowest angle seen and fail the check for
    // 180.
    const float angle = z < 90 ? z + 360 : z;  // 360 reads back as 0
    low = std::min(low, angle);
    high = std::max(high, angle);
  }
  EXPECT_NEAR(low, 180, 1);
  EXPECT_NEAR(high, 360, 1);
  // One more than the 40 steps, so a listener cannot take the number of moves for the number of
  // frames.
  EXPECT_EQ(moves, 41);
  dial.Stop.Invoke();
  const float stoppedAt = needle.GetTransform().LocalEulerAngles().z;
  world.Step(10);
  EXPECT_FLOAT_EQ(needle.GetTransform().LocalEulerAngles().z, stoppedAt) << "where it stopped, it stays";
  // Stopping a dial that already stands still must not announce a second stop; the first one came
  // through the Stop event above.
  dial.StopSwing();
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(moves, 41);
}

}  // namespace
}  // namespace Vorn::Testing::LevelEnd
