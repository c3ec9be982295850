// The pieces that let a level play itself: the pointer script's timing, settings and
// canvas units, the report's configuration, and the status label's lines.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/PointerSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "modules/levels/models/LevelStateScriptableModel.h"
#include "modules/playtest/PlayReport.h"
#include "modules/playtest/PointerScript.h"
#include "modules/playtest/StatusLabel.h"
#include "modules/resources/models/QuantitativeResourceScriptableModel.h"
#include "support/Graph.h"
#include "support/TestNodes.h"
#include "support/World.h"

namespace Vorn::Testing::Sandbox {
namespace {

using Playtest::Components::PlayReport;
using Playtest::Components::PointerScript;
using Playtest::Components::StatusLabel;

// The script takes one frame to press, dragFrames to move, holdFrames to wait and one to release.
// With 4 and 3 that means pressed in frame 1, at the target by frame 5, held through frame 8 and
// up in frame 9. Released is fired later still, so that its listeners run when the pointer is
// already up.
TEST(PointerScript, PlaysPressDragHoldReleaseThenFiresReleasedOnce) {
  World world;
  GraphBuilder graph("Player");
  auto& script = graph.Component<PointerScript>();
  script.pressAt = {100, 100};
  script.dragTo = {200, 100};
  script.dragFrames = 4;
  script.holdFrames = 3;
  auto& counter = graph.Action<Recorder>();
  GraphBuilder::Connect(script.Released, counter.Execute);
  world.Spawn(graph.Release());
  auto& pointers = Engine::PointerSystem::Of(world.App());

  script.Play.Invoke();
  script.Play.Invoke();  // while playing: ignored
  EXPECT_TRUE(world.LogLines().Contains("PointerScript on 'Player' is already playing; Play is ignored"));
  world.Step(1);
  EXPECT_TRUE(pointers.IsDown(0)) << "pressed in the first frame";
  world.Step(4 + 3);
  EXPECT_TRUE(pointers.IsDown(0)) << "still held";
  EXPECT_EQ(pointers.Script(0).Position(), Engine::Vec2(200, 100));
  world.Step(1);
  EXPECT_FALSE(pointers.IsDown(0)) << "released after press, drag and hold";
  EXPECT_EQ(counter.count, 0) << "Released fires in the frame after";
  // Three steps are more than Released needs. The spare ones would reveal a second firing, since
  // the count must be exactly 1.
  world.Step(3);
  EXPECT_EQ(counter.count, 1);
  EXPECT_FALSE(script.Playing());
}

// Each case spoils one setting and leaves the other valid, so exactly one problem must be
// reported, under the right field name. A drag needs at least 1 frame, whereas a hold of 0 frames
// is allowed.
TEST(PointerScript, RefusedSettingsKeepTheirDefaults) {
  struct Case {
    int dragFrames;
    int holdFrames;
    const char* field;
  };
  const Case cases[] = {{0, 10, "dragFrames"}, {5, -1, "holdFrames"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    PointerScript script;
    script.dragFrames = c.dragFrames;
    script.holdFrames = c.holdFrames;
    std::vector<Engine::Reflection::SettingProblem> problems;
    script.CheckSettings(problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].field, c.field);
    EXPECT_GE(script.dragFrames, 1);
    EXPECT_GE(script.holdFrames, 0);
  }
}

// A script written for the reference screen (1080 x 1920 canvas units) played on a phone
// half that size: in canvas units it lands where the joystick is, in pixels it would not.
TEST(PointerScript, PointsInCanvasUnitsFollowTheCanvasScaleAndAGoneCanvasIsRefused) {
  World world;
  // The screen is half the reference size in both directions, so the canvas scale is 0.5 whichever
  // side is fitted. The press at (540, 350) becomes pixel (270, 175), and the drag's end at (690,
  // 350) becomes (345, 175).
  Engine::Ui::UiSystem::Of(world.App()).SetScreenSize({540, 960});
  auto holder = World::Inert("Canvas");
  auto& canvas = holder->AddComponent<Engine::Ui::Canvas>();
  canvas.scaling = Engine::Ui::CanvasScaling::FitReference;
  canvas.referenceSize = {1080, 1920};
  holder->AddComponent<Engine::Ui::UiRect>();
  Engine::SceneObject& canvasObject = world.Spawn(std::move(holder));

  GraphBuilder graph("Player");
  auto& script = graph.Component<PointerScript>();
  script.canvas.Reset(&canvas);
  script.pressAt = {540, 350};
  script.dragTo = {690, 350};
  script.dragFrames = 2;
  script.holdFrames = 0;
  world.Spawn(graph.Release());
  auto& pointers = Engine::PointerSystem::Of(world.App());

  script.Play.Invoke();
  world.Step(1);
  EXPECT_EQ(pointers.Script(0).Position(), Engine::Vec2(270, 175)) << "pressed at half the canvas units";
  // One frame has gone to the press, so these two are the whole drag and the pointer must now be
  // exactly at its end point.
  world.Step(2);
  EXPECT_EQ(pointers.Script(0).Position(), Engine::Vec2(345, 175));
  world.Step(3);
  // The script has to be idle here. If it were still playing, the next Play would be refused for
  // that reason and the missing canvas would not be tested.
  ASSERT_FALSE(script.Playing());

  // The script keeps its reference to the canvas while the canvas's entity goes away. Play then
  // refuses to start rather than treating the canvas points as pixels.
  world.App().Destroy(canvasObject);
  world.Step(1);
  script.Play.Invoke();
  EXPECT_FALSE(script.Playing());
  EXPECT_TRUE(world.LogLines().Contains(
      "PointerScript on 'Player': its canvas is gone or disabled, so its points have no place on the screen; Play is "
      "ignored"));
}

// Show reads the state and the counter anew each time it is invoked. The start line leaves the
// count out, while the end lines add it, with "once" for 1 and "times" for 0 and 3. The two finish
// cases differ only in their count, so the second passes only if the label is rewritten.
TEST(StatusLabel, WritesWhatToDoThenHowTheLevelEndedWithTheCount) {
  World world;
  auto labelObject = World::Inert("Label");
  auto& text = labelObject->AddComponent<Engine::Ui::UiText>();
  world.Spawn(std::move(labelObject));
  auto state = std::make_unique<LevelLogic::Models::LevelStateScriptableModel>();
  auto counter = std::make_unique<QuantitativeResource::Models::QuantitativeResourceScriptableModel>();

  GraphBuilder graph("Level");
  auto& label = graph.Component<StatusLabel>();
  label.text.Reset(&text);
  label.levelState.Reset(state.get());
  label.counter.Reset(counter.get());
  world.Spawn(graph.Release());

  struct Case {
    // A pointer to the member function that moves the level on, so each row can name its own
    // transition and the loop can call it on the one shared state. The rows run in order on that
    // state and do not start afresh.
    void (LevelLogic::Models::LevelStateScriptableModel::*move)();
    int count;
    const char* line;
  };
  const Case cases[] = {
      {&LevelLogic::Models::LevelStateScriptableModel::StartLevel, 0, "Walk with the stick"},
      {&LevelLogic::Models::LevelStateScriptableModel::FinishLevel, 1, "Level finished! (finished once)"},
      {&LevelLogic::Models::LevelStateScriptableModel::FinishLevel, 3, "Level finished! (finished 3 times)"},
      {&LevelLogic::Models::LevelStateScriptableModel::FailLevel, 0, "Level failed (finished 0 times)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ((*state).*c.move)();
    counter->SetAmount(c.count);
    label.Show.Invoke();
    EXPECT_EQ(text.Text(), c.line);
  }

  // The counter is optional, unlike the text and the level state. The level is still failed from
  // the last case, so only the bracketed part of the line may disappear.
  label.counter.Reset();
  label.Show.Invoke();
  EXPECT_EQ(text.Text(), "Level failed") << "without a counter the count is left out";
}

TEST(StatusLabel, WithoutTextOrStateItIsAConfigurationError) {
  World world;
  GraphBuilder graph("Level");
  graph.Component<StatusLabel>();
  world.Spawn(graph.Release());
  const auto errors = world.LogLines().Texts(Engine::LogLevel::Error);
  // Both the text and the state are unset, yet just one error is expected, naming the text: the
  // check stops at the first missing field. ASSERT is needed because the element is read right
  // after.
  ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
  EXPECT_NE(errors[0].find("text is not set"), std::string::npos) << errors[0];
}

TEST(PlayReport, WithoutAMoverItIsAConfigurationErrorAndABadIntervalIsRefused) {
  World world;
  GraphBuilder graph("Reporter");
  graph.Component<PlayReport>();
  world.Spawn(graph.Release());
  const auto errors = world.LogLines().Texts(Engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
  EXPECT_NE(errors[0].find("mover is not set"), std::string::npos) << errors[0];

  // The interval is checked on a report outside any world, so the missing mover plays no part and
  // the interval is the only problem listed. The refused 0 is replaced by 1.
  PlayReport report;
  report.interval = 0;
  std::vector<Engine::Reflection::SettingProblem> problems;
  report.CheckSettings(problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].field, "interval");
  EXPECT_FLOAT_EQ(report.interval, 1.0f);
}

}  // namespace
}  // namespace Vorn::Testing::Sandbox
