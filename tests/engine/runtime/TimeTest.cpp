// The clocks: fixed steps from the accumulator, time scale, maximum frame length,
// scaled and unscaled clocks, and the injectable wall clock.
#include <chrono>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/runtime/Application.h"
#include "support/World.h"

using namespace Vorn::Engine;
using Vorn::Testing::Recorder;
using Vorn::Testing::Trace;
using Vorn::Testing::WorldTest;

namespace {

// Counts fixed steps per frame and remembers what the clocks read inside them.
class Clocked final : public Component {
 public:
  int fixedSteps = 0;
  int updates = 0;
  // The readings start at -1, a value the checks below do not expect, so a callback that did not
  // run shows up as a failure instead of passing on a default.
  float fixedDelta = -1;
  double fixedGameTime = -1;
  bool sawFixedStepFlag = false;
  float updateDelta = -1;

 protected:
  // Each step overwrites the readings, so after a frame with several steps they hold what the last
  // one saw.
  void FixedUpdate() override {
    ++fixedSteps;
    const Time& t = App()->GetTime();
    fixedDelta = t.DeltaTime();
    fixedGameTime = t.GameTime();
    sawFixedStepFlag = t.InFixedStep();
  }
  void Update() override {
    ++updates;
    updateDelta = App()->GetTime().DeltaTime();
  }
};

struct StepCase {
  const char* name;
  float frame;
  std::vector<int> stepsPerFrame;
};

}  // namespace

TEST_F(WorldTest, FixedStepsPerFrameCarryTheRemainderInTheAccumulator) {
  // The steps due in a frame are the whole multiples of 0.02 in the time carried over plus the new
  // frame. At 1/60: 0.0167 gives none, 0.0333 gives one and leaves 0.0133, and so on until 6/60 =
  // 0.1 has given five. A frame of 0.5 is first cut to 1/3: 16 steps leave 0.0133, and the next
  // 0.3467 gives 17.
  const StepCase cases[] = {
      {"exactly one step", 0.02f, {1, 1, 1, 1, 1}},     {"sixtieth of a second", 1.0f / 60.0f, {0, 1, 1, 1, 1, 1}},
      {"two and a half steps", 0.05f, {2, 3, 2, 3}},    {"half a step", 0.01f, {0, 1, 0, 1}},
      {"one and a half steps", 0.03f, {1, 2, 1, 2}},    {"a long frame", 0.1f, {5, 5}},
      {"cut to the maximum frame", 0.5f, {16, 17, 17}}, {"no time", 0.0f, {0, 0}},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case, since time left in the accumulator would shift the counts of the
    // next one.
    Vorn::Testing::World fresh;
    auto& clocked = fresh.Create().AddComponent<Clocked>();
    std::vector<int> seen;
    for (std::size_t i = 0; i < c.stepsPerFrame.size(); ++i) {
      const int before = clocked.fixedSteps;
      fresh.Step(1, c.frame);
      seen.push_back(clocked.fixedSteps - before);
    }
    EXPECT_EQ(seen, c.stepsPerFrame);
  }
}

TEST_F(WorldTest, InsideAFixedStepTheClocksReadTheFixedStep) {
  auto& clocked = world.Create().AddComponent<Clocked>();
  world.Step(1, 0.05f);
  EXPECT_FLOAT_EQ(clocked.fixedDelta, 0.02f);
  // 0.05 holds two steps, ending at 0.02 and 0.04. The second reading is the one kept, and the
  // 0.01 left over is not in it.
  EXPECT_NEAR(clocked.fixedGameTime, 0.04, 1e-6);
  EXPECT_TRUE(clocked.sawFixedStepFlag);
  EXPECT_FLOAT_EQ(clocked.updateDelta, 0.05f);
  EXPECT_FALSE(world.App().GetTime().InFixedStep());
}

TEST_F(WorldTest, TimeScaleZeroStopsFixedStepsButUpdatesStillRunWithZeroDeltaTime) {
  auto trace = std::make_shared<Trace>();
  auto& r = world.Create().AddComponent<Recorder>(trace);
  auto& clocked = r.Owner().AddComponent<Clocked>();
  Time& time = world.App().GetTime();
  world.Step(1, 0.02f);
  const double gameBefore = time.GameTime();
  const double unscaledBefore = time.UnscaledTime();

  time.SetTimeScale(0);
  world.Step(5, 0.02f);
  // The one step comes from the frame before the scale was set to 0; the updates count that frame
  // and the five after it.
  EXPECT_EQ(clocked.fixedSteps, 1);
  EXPECT_EQ(r.updates, 6);
  EXPECT_FLOAT_EQ(r.deltaTimes.back(), 0.0f);
  EXPECT_FLOAT_EQ(time.UnscaledDeltaTime(), 0.02f);
  EXPECT_DOUBLE_EQ(time.GameTime(), gameBefore);
  EXPECT_NEAR(time.UnscaledTime(), unscaledBefore + 0.1, 1e-6);

  time.SetTimeScale(2);
  world.Step(1, 0.02f);
  EXPECT_FLOAT_EQ(r.deltaTimes.back(), 0.04f);
  // 0.02 at scale 2 is 0.04 of game time, so this frame adds two steps to the one from before.
  EXPECT_EQ(clocked.fixedSteps, 3);
  EXPECT_NEAR(time.GameTime(), gameBefore + 0.04, 1e-6);
}

TEST_F(WorldTest, InvalidClockSettingsAreRefusedAndKeepTheOldValue) {
  Time& time = world.App().GetTime();
  time.SetTimeScale(0.5f);
  time.SetTimeScale(-1);
  time.SetTimeScale(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(time.TimeScale(), 0.5f);
  time.SetFixedDeltaTime(0);
  time.SetFixedDeltaTime(-0.02f);
  EXPECT_FLOAT_EQ(time.FixedDeltaTime(), 0.02f);
  time.SetMaximumDeltaTime(-1);
  EXPECT_FLOAT_EQ(time.MaximumDeltaTime(), 1.0f / 3.0f);
  // One error line for each refused call: two time scales, two fixed steps and one maximum.
  EXPECT_EQ(world.LogLines().Texts(LogLevel::Error).size(), 5u);
}

TEST_F(WorldTest, ASmallerFixedStepGivesMoreStepsPerFrame) {
  auto& clocked = world.Create().AddComponent<Clocked>();
  world.App().GetTime().SetFixedDeltaTime(0.01f);
  world.Step(3, 0.02f);
  // Each 0.02 frame now holds two steps of 0.01, so three frames make six.
  EXPECT_EQ(clocked.fixedSteps, 6);
  EXPECT_FLOAT_EQ(clocked.fixedDelta, 0.01f);
}

TEST_F(WorldTest, TheMaximumDeltaCutsScaledTimeButNotUnscaledTime) {
  Time& time = world.App().GetTime();
  time.SetMaximumDeltaTime(0.1f);
  world.Step(1, 2.0f);
  EXPECT_FLOAT_EQ(time.DeltaTime(), 0.1f);
  EXPECT_FLOAT_EQ(time.UnscaledDeltaTime(), 2.0f);
  EXPECT_NEAR(time.GameTime(), 0.1, 1e-6);
  EXPECT_NEAR(time.UnscaledTime(), 2.0, 1e-6);
  EXPECT_EQ(time.FrameCount(), 1u);
}

TEST_F(WorldTest, ANegativeOrNonFiniteFrameCountsAsNoTime) {
  Time& time = world.App().GetTime();
  // Both frames still count, but their length must not reach the clocks: one NaN added to a
  // running sum would stay there for good.
  world.Step(1, -1.0f);
  world.Step(1, std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(time.FrameCount(), 2u);
  EXPECT_DOUBLE_EQ(time.GameTime(), 0.0);
  EXPECT_DOUBLE_EQ(time.UnscaledTime(), 0.0);
}

TEST_F(WorldTest, TheWallClockCanBeInjected) {
  Time& time = world.App().GetTime();
  const auto systemNow = std::chrono::system_clock::now();
  EXPECT_LT(std::chrono::abs(time.Now() - systemNow), std::chrono::minutes(1));

  auto fake = std::chrono::system_clock::time_point{} + std::chrono::hours(1000);
  // The lambda holds fake by reference, so moving fake moves the clock without setting it again;
  // fake has to outlive the reads.
  time.SetWallClock([&] { return fake; });
  EXPECT_EQ(time.Now(), fake);
  fake += std::chrono::hours(3);
  EXPECT_EQ(time.Now(), fake) << "read afresh on each call";
  world.Step(10);
  EXPECT_EQ(time.Now(), fake) << "frames do not move the wall clock";
}
