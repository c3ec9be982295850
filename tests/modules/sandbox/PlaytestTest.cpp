// The pieces that let a level play itself: the pointer script's timing and settings, and
// the report's configuration.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/PointerSystem.h"
#include "modules/playtest/PlayReport.h"
#include "modules/playtest/PointerScript.h"
#include "support/Graph.h"
#include "support/TestNodes.h"
#include "support/World.h"

namespace Vorn::Testing::Sandbox {
namespace {

using Playtest::Components::PlayReport;
using Playtest::Components::PointerScript;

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
  world.Step(3);
  EXPECT_EQ(counter.count, 1);
  EXPECT_FALSE(script.Playing());
}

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

TEST(PlayReport, WithoutAMoverItIsAConfigurationErrorAndABadIntervalIsRefused) {
  World world;
  GraphBuilder graph("Reporter");
  graph.Component<PlayReport>();
  world.Spawn(graph.Release());
  const auto errors = world.LogLines().Texts(Engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
  EXPECT_NE(errors[0].find("mover is not set"), std::string::npos) << errors[0];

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
