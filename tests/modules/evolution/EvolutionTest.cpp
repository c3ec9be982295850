// Evolution: points and levels from every way of gaining them, the order of the reports,
// sums that would leave the 32-bit range, a level size set to nothing while running, and
// the presenter's bar, label and errors.

#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/protoelements/ProgressBar.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "modules/evolution/EvolutionDataComponent.h"
#include "modules/evolution/EvolutionDataHolder.h"
#include "modules/evolution/EvolutionPresenter.h"
#include "support/Graph.h"
#include "support/World.h"

namespace Vorn::Testing::Evolution {
namespace {

using Core::Packages::ProtoElements::ProgressBar;
using EvolutionSystem::Components::EvolutionDataComponent;
using EvolutionSystem::Components::EvolutionDataHolder;
using EvolutionSystem::Components::EvolutionPresenter;

class EvolutionTest : public WorldTest {
 protected:
  // Makes a creature whose four events write to the trace. The fields are set directly, not
  // through gains, so the set-up itself leaves nothing in the trace.
  EvolutionDataComponent& Data(std::int32_t level, std::int32_t points, std::int32_t perLevel = 5) {
    GraphBuilder g("Creature");
    auto& data = g.Component<EvolutionDataComponent>();
    data.currentLevel = level;
    data.currentLevelPoints = points;
    data.pointsForNextLevel = perLevel;
    data.PointsChanged.AddListener(Engine::Callback::From([this] { trace.emplace_back("PointsChanged"); }));
    data.onPointsChanged.AddListener(Engine::Delegate<std::int32_t>::From(
        [this](std::int32_t n) { trace.push_back("onPointsChanged " + std::to_string(n)); }));
    // Writes down the level and points as they stand while the event is raised, which shows that
    // both are already settled when listeners hear of it.
    data.LevelChanged.AddListener(Engine::Callback::From([this, &data] {
      trace.push_back("LevelChanged " + std::to_string(data.currentLevel) + ":" +
                      std::to_string(data.currentLevelPoints));
    }));
    data.onLevelChanged.AddListener(Engine::Callback::From([this] { trace.emplace_back("onLevelChanged"); }));
    world.Spawn(g.Release());
    return data;
  }

  // Shared by every creature a test makes, so a test that makes several clears it before the part
  // it checks.
  std::vector<std::string> trace;
};

TEST_F(EvolutionTest, GainsAreReportedBeforeTheLevelCheckWhichFillsAsManyLevelsAsThePointsAllow) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, as the lambdas in the table capture nothing.
    std::int32_t level, points;
    void (*gain)(EvolutionDataComponent&);
    std::int32_t gained;
    std::int32_t levelAfter, pointsAfter;
  };
  // With 5 points a level, 12 points from level 1 give two levels and leave 2, hence level 3.
  // Simple evolution adds one point. Fast evolution adds just what is lacking, so 3 of 5 gains 2
  // and an empty level gains 5, and both end with no points left over.
  const Case cases[] = {
      {"12 points at once from nothing", 1, 0, [](EvolutionDataComponent& d) { d.AddPoints(12); }, 12, 3, 2},
      {"short of the next level", 2, 1, [](EvolutionDataComponent& d) { d.AddPoints(3); }, 3, 2, 4},
      {"exactly one level", 1, 4, [](EvolutionDataComponent& d) { d.SimpleEvolution(); }, 1, 2, 0},
      {"one point short", 1, 3, [](EvolutionDataComponent& d) { d.SimpleEvolution(); }, 1, 1, 4},
      {"fast evolution at 3 of 5", 4, 3, [](EvolutionDataComponent& d) { d.FastEvolution(); }, 2, 5, 0},
      {"fast evolution from nothing", 1, 0, [](EvolutionDataComponent& d) { d.FastEvolution(); }, 5, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    trace.clear();
    auto& data = Data(c.level, c.points);
    c.gain(data);
    EXPECT_EQ(data.currentLevel, c.levelAfter);
    EXPECT_EQ(data.currentLevelPoints, c.pointsAfter);
    // The reported number is what was gained, not the new total: the creature at 3 of 5 reports 2.
    std::vector<std::string> expected{"PointsChanged", "onPointsChanged " + std::to_string(c.gained)};
    // However many levels a gain fills, the level events come once, with the final values. The
    // case of 12 points goes from level 1 to 3 and reports only "3:2".
    if (c.levelAfter != c.level) {
      expected.push_back("LevelChanged " + std::to_string(c.levelAfter) + ":" + std::to_string(c.pointsAfter));
      expected.emplace_back("onLevelChanged");
    }
    EXPECT_EQ(trace, expected);
  }
}

TEST_F(EvolutionTest, SumsPastTheRangeStopAtItsEndAndALevelSizeOfNothingRaisesNoLevel) {
  // One point a level makes each point a level, so the first gain alone would carry level 1 to
  // INT_MAX + 1, just past the range.
  auto& data = Data(1, 0, 1);
  data.AddPoints(INT_MAX);
  data.AddPoints(INT_MAX);
  EXPECT_EQ(data.currentLevel, INT_MAX) << "two huge gains saturate instead of wrapping to a debt";
  EXPECT_EQ(data.currentLevelPoints, 0);

  auto& broken = Data(3, 2, 5);
  // Set after the creature has been spawned, so it is the gain itself that must cope with the zero
  // and not divide by it.
  broken.pointsForNextLevel = 0;  // set by code; files refuse it
  trace.clear();
  broken.AddPoints(4);
  EXPECT_EQ(broken.currentLevel, 3);
  // The gain is kept, 2 + 4 = 6, although it can buy no level. The points are not lost.
  EXPECT_EQ(broken.currentLevelPoints, 6);
  EXPECT_EQ(trace, (std::vector<std::string>{"PointsChanged", "onPointsChanged 4"}));
  EXPECT_TRUE(
      world.LogLines().Contains("pointsForNextLevel is 0; a level needs 1 point or more, so the level stays 3"));
  // The share would be 6 / 0, so an empty bar is given instead.
  EXPECT_EQ(broken.Progress(), 0.0f);
}

TEST_F(EvolutionTest, AFileMayNotSetALevelSizeOfNothingAndItsEventListsAreChecked) {
  // The creature's calls point to component 5, which belongs to an object further down in the
  // file, so references may look ahead. Of the four settings written here, only calls[0] of
  // onPointsChanged is acceptable.
  const auto loaded = Engine::SceneFile::ReadScene(R"({"format":"vorn.scene","version":1,"name":"Level","objects":[
    {"id":1,"name":"Creature","components":[{"id":2,"type":"Vorn.Core.Base.CoreEntity"},
      {"id":3,"type":"Vorn.EvolutionSystem.Components.EvolutionDataComponent","fields":{"pointsForNextLevel":0,
        "onPointsChanged":{"calls":[{"target":{"ref":5},"methodName":"AddPoints"},
                                    {"target":{"ref":5},"methodName":"Grow"}]},
        "onLevelChanged":{"calls":[{"target":{"ref":5},"methodName":"AddPoints"}]}}}]},
    {"id":4,"name":"Rider","components":[{"id":6,"type":"Vorn.Core.Base.CoreEntity"},
      {"id":5,"type":"Vorn.EvolutionSystem.Components.EvolutionDataComponent"}]}]})",
                                                   "level.scene.json");
  std::vector<std::string> issues;
  for (const auto& issue : loaded.issues) issues.push_back(issue.path + ": " + issue.message);
  // Asserts the count because the checks below index into the list, and prints all issues when it
  // is wrong.
  ASSERT_EQ(issues.size(), 3u) << ::testing::PrintToString(issues);
  const std::string fields = "$.objects[0].components[1].fields.";
  // rfind with position 0 matches only at the very start, so this checks the path and the
  // beginning of the message and leaves its ending free to change.
  EXPECT_EQ(issues[0].rfind(fields + "pointsForNextLevel: expected a whole number 1 or more, found 0; it keeps 5", 0),
            0u)
      << issues[0];
  // calls[0] hands the points on to a method of one int: sound.
  EXPECT_EQ(issues[1].rfind(fields + "onPointsChanged.calls[1].methodName: ", 0), 0u) << issues[1];
  EXPECT_NE(issues[1].find("has no method 'Grow'"), std::string::npos) << issues[1];
  EXPECT_EQ(issues[2].rfind(fields + "onLevelChanged.calls[0].methodName: ", 0), 0u) << issues[2];
  EXPECT_NE(issues[2].find("AddPoints takes (int), and the event carries nothing"), std::string::npos) << issues[2];
  // The issues did not stop the load: the creature is still there, with its default in place of
  // the refused value.
  const auto* data = loaded.roots[0]->GetComponent<EvolutionDataComponent>();
  EXPECT_EQ(data->pointsForNextLevel, 5) << "the refused value keeps the default";
}

// A presenter with its bar (fill 300 wide) and its level label.
struct Hud {
  // The bar is an object of its own and is spawned in any case; the flags decide only whether the
  // presenter is told of it or of the label. The listeners hold this, so a Hud must not be copied
  // or moved once made.
  explicit Hud(World& world, EvolutionDataComponent* data, bool withBar = true, bool withLabel = true) {
    GraphBuilder barGraph("Bar");
    auto& fill = barGraph.Object().CreateChild("Fill").AddComponent<Engine::Ui::UiRect>();
    fill.size = Engine::Vec2(300, 20);
    bar = &barGraph.Component<ProgressBar>();
    bar->SetProgressBarAmountTransform(&fill);
    world.Spawn(barGraph.Release());
    GraphBuilder g("Hud");
    label = &g.Object().CreateChild("Level").AddComponent<Engine::Ui::UiText>();
    presenter = &g.Component<EvolutionPresenter>();
    presenter->SetEvolutionData(data);
    // Set before the presenter is spawned, because a reference still empty at that point is logged
    // as missing.
    if (withBar) presenter->levelBar.Reset(bar);
    if (withLabel) presenter->level.Reset(label);
    presenter->Refreshed.AddListener(Engine::Callback::From([this] { trace.emplace_back("Refreshed"); }));
    presenter->onRefresh.AddListener(Engine::Callback::From([this] { trace.emplace_back("onRefresh"); }));
    world.Spawn(g.Release());
  }
  ProgressBar* bar;
  Engine::Ui::UiText* label;
  EvolutionPresenter* presenter;
  std::vector<std::string> trace;
};

TEST_F(EvolutionTest, ThePresenterShowsTheShareOfTheNextLevelInPointsAndTheLevelNumber) {
  auto& data = Data(2, 4, 5);
  Hud hud(world, &data);
  hud.presenter->Refresh.Invoke();
  // 4 of 5 points is 0.8. The multiplier of 5 turns that share back into points for the bar's
  // text: 0.8 * 5 = 4.
  EXPECT_FLOAT_EQ(hud.bar->ProgressValue(), 0.8f);
  EXPECT_FLOAT_EQ(hud.bar->progressTextMultiplier, 5.0f);
  EXPECT_EQ(hud.label->Text(), "2");
  EXPECT_EQ(hud.trace, (std::vector<std::string>{"Refreshed", "onRefresh"}));

  // Wired to both of the data's events, it follows every gain and level: a gain is
  // reported before the level check, so the points alone would show a full bar.
  data.onPointsChanged.AddCall(*hud.presenter, "", "OnRefresh");
  // This second call puts the bar right. Adding 3 makes 7 of 5 points at the first refresh, a full
  // bar; the level check then leaves level 3 with 2 points, and the refresh from here shows 2 / 5
  // = 0.4.
  data.onLevelChanged.AddCall(*hud.presenter, "", "OnRefresh");
  data.AddPoints(3);
  EXPECT_FLOAT_EQ(hud.bar->ProgressValue(), 0.4f);
  EXPECT_EQ(hud.label->Text(), "3");
}

TEST_F(EvolutionTest, APresenterWithoutItsBarOrLabelOrDataSaysWhichIsMissing) {
  // The data is null as well, yet the missing bar is already in the log after spawning, before any
  // refresh.
  Hud noBar(world, nullptr, /*withBar=*/false);
  EXPECT_TRUE(world.LogLines().Contains("levelBar is not set (Vorn.EvolutionSystem.Components.EvolutionPresenter"));
  Hud noLabel(world, nullptr, true, /*withLabel=*/false);
  EXPECT_TRUE(world.LogLines().Contains("level is not set (Vorn.EvolutionSystem.Components.EvolutionPresenter"));
  Hud noData(world, nullptr);
  // Missing data raises an error on refresh, where a missing bar or label is logged on spawning.
  // The bar has not been touched and still shows 0.
  EXPECT_THROW(noData.presenter->OnRefresh(), Engine::ConfigurationError);
  EXPECT_EQ(noData.bar->ProgressValue(), 0.0f);

  GraphBuilder g("Mouth");
  auto& holder = g.Component<EvolutionDataHolder>();
  world.Spawn(g.Release());
  // Caught by hand and not with EXPECT_THROW, so that the text can be compared too; it must name
  // the field that is empty.
  try {
    holder.Data();
    ADD_FAILURE() << "an empty holder has no data";
  } catch (const Engine::ConfigurationError& e) {
    EXPECT_STREQ(e.what(), "evolutionDataComponent is not set");
  }
}

}  // namespace
}  // namespace Vorn::Testing::Evolution
