// Delay: the countdown an update chain polls. When OnTimeElapsed fires relative to the
// ticks, what Call and Reset do to a running countdown, which clock it reads, and that
// its state is not stored.

#include <gtest/gtest.h>

#include "core/actions/Delay.h"
#include "core/components/UpdateHandler.h"
#include "engine/scene/Instantiate.h"
#include "support/Graph.h"
#include "support/TestNodes.h"
#include "support/World.h"

using namespace Vorn;
using Core::Actions::Delay;
using Core::Components::UpdateHandler;
using Testing::GraphBuilder;
using Testing::Recorder;
using Testing::Trace;

namespace {

// An update handler ticking a Delay whose OnTimeElapsed and OnExecuted are traced.
struct DelayGraph {
  // Declared first because the references below are built from it, and members are initialized in
  // declaration order. They stay usable after g.Release(): the tests go on reading them once the
  // object is in a world.
  GraphBuilder g{"Delayed"};
  UpdateHandler& update = g.Component<UpdateHandler>();
  Delay& delay = g.Action<Delay>();
  Recorder& elapsed = g.Action<Recorder>();
  Recorder& executed = g.Action<Recorder>();

  DelayGraph() {
    elapsed.label = "elapsed";
    executed.label = "tick";
    GraphBuilder::Connect(update.OnUpdate, delay.Execute);
    GraphBuilder::Connect(delay.OnTimeElapsed, elapsed.Execute);
    GraphBuilder::Connect(delay.OnExecuted, executed.Execute);
  }
};

class DelayTest : public Testing::WorldTest {
 protected:
  // Trace() outlives a single test, so labels left by an earlier one would show up in the next
  // comparison.
  void SetUp() override { Trace().clear(); }

  // Steps frames of `frameTime` until OnTimeElapsed fires; the number of the tick that
  // fired it, counted from 1, or 0 when it did not fire within `limit` ticks.
  int TickThatFires(DelayGraph& graph, float frameTime, int limit = 20) {
    // The recorder's count is not set back here, so the graph must not have fired before the call;
    // otherwise the answer is 1 whatever the countdown does.
    for (int tick = 1; tick <= limit; ++tick) {
      world.Step(1, frameTime);
      if (graph.elapsed.count > 0) return tick;
    }
    return 0;
  }
};

struct FiringCase {
  float delayTime;
  // Used just in the failure text. The tick really checked is the one after the last entry of
  // remaining, so keep it at remaining.size() + 1.
  int firingTick;
  std::vector<float> remaining;  // after each tick before the firing one
};

}  // namespace

TEST(Delay, FiresOnTheTickAfterTheOneThatUsesTheTimeUp) {
  const FiringCase cases[] = {
      {0.0f, 1, {}},
      {0.5f, 3, {0.25f, 0.0f}},
      {1.0f, 5, {0.75f, 0.5f, 0.25f, 0.0f}},
      // A tick that overshoots leaves the time below zero; the next one fires.
      {0.3f, 3, {0.05f, -0.2f}},
  };
  for (const FiringCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "DelayTime " << c.delayTime);
    // A world and graph of its own for each case, so elapsed.count starts at 0. DelayTime is set
    // before Call, which arms the countdown with it.
    Testing::World local;
    DelayGraph graph;
    graph.delay.DelayTime = c.delayTime;
    local.Spawn(graph.g.Release());
    graph.delay.Call.Invoke();
    EXPECT_TRUE(graph.delay.Triggered());
    for (std::size_t i = 0; i < c.remaining.size(); ++i) {
      local.Step(1, 0.25f);
      EXPECT_NEAR(graph.delay.RemainingTime(), c.remaining[i], 1e-5f) << "after tick " << i + 1;
      EXPECT_EQ(graph.elapsed.count, 0);
    }
    // The time is now zero or less. This tick finds it used up, fires and disarms: with 0.5 the
    // ticks leave 0.25, then 0, and the third fires.
    local.Step(1, 0.25f);
    EXPECT_EQ(graph.elapsed.count, 1) << "fires on tick " << c.firingTick;
    EXPECT_FALSE(graph.delay.Triggered());
    local.Step(5, 0.25f);
    EXPECT_EQ(graph.elapsed.count, 1) << "fires once per Call";
  }
}

TEST_F(DelayTest, OnExecutedFollowsEveryTickAndComesAfterOnTimeElapsed) {
  DelayGraph graph;
  world.Spawn(graph.g.Release());
  world.Step(1);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"tick"})) << "a disarmed Delay still succeeds";
  Trace().clear();
  graph.delay.Call.Invoke();
  world.Step(2);
  // DelayTime 0: the first tick after Call fires, then OnExecuted; the next is disarmed.
  EXPECT_EQ(Trace(), (std::vector<std::string>{"elapsed", "tick", "tick"}));
}

TEST_F(DelayTest, CallWhileRunningKeepsTheTimeAndResetDisarmsWithoutFiring) {
  DelayGraph graph;
  graph.delay.DelayTime = 1.0f;
  world.Spawn(graph.g.Release());
  graph.delay.Call.Invoke();
  // Two ticks of 0.25 leave 0.5 of the 1.0; a Call that restarted the countdown would bring back
  // 1.0.
  world.Step(2, 0.25f);
  graph.delay.Call.Invoke();
  EXPECT_FLOAT_EQ(graph.delay.RemainingTime(), 0.5f) << "a running countdown is not restarted";

  graph.delay.Reset.Invoke();
  EXPECT_FALSE(graph.delay.Triggered());
  EXPECT_EQ(graph.delay.RemainingTime(), 0.0f);
  world.Step(10, 0.25f);
  EXPECT_EQ(graph.elapsed.count, 0) << "Reset never fires OnTimeElapsed";

  graph.delay.Call.Invoke();
  EXPECT_FLOAT_EQ(graph.delay.RemainingTime(), 1.0f) << "Reset then Call starts a new countdown";
  // The count is still 0 here, as TickThatFires needs. Four ticks of 0.25 use up 1.0 and the fifth
  // fires.
  EXPECT_EQ(TickThatFires(graph, 0.25f), 5);
}

TEST(Delay, UnscaledTimeRunsWhileTheGameIsStoppedAndScaledTimeStandsStill) {
  for (bool unscaled : {true, false}) {
    SCOPED_TRACE(unscaled ? "unscaled" : "scaled");
    Testing::World local;
    DelayGraph graph;
    graph.delay.DelayTime = 0.5f;
    graph.delay.UseUnscaledTime = unscaled;
    local.Spawn(graph.g.Release());
    local.App().GetTime().SetTimeScale(0);
    graph.delay.Call.Invoke();
    // Unscaled, two ticks use up 0.5, the third fires and the rest find it disarmed. Scaled, each
    // frame takes off 0, so 0.5 remains.
    local.Step(10, 0.25f);
    EXPECT_EQ(graph.elapsed.count, unscaled ? 1 : 0);
    EXPECT_FLOAT_EQ(graph.delay.RemainingTime(), unscaled ? 0.0f : 0.5f);
  }
}

TEST_F(DelayTest, HalfTheTimeScaleTakesTwiceTheTicks) {
  DelayGraph graph;
  graph.delay.DelayTime = 0.5f;
  world.Spawn(graph.g.Release());
  world.App().GetTime().SetTimeScale(0.5f);
  graph.delay.Call.Invoke();
  // Each frame counts as 0.125, so four use up 0.5 and the fifth fires, against the third at full
  // scale.
  EXPECT_EQ(TickThatFires(graph, 0.25f), 5);
}

TEST(Delay, RandomRangeAddsUpToItsValueAndRepeatsWithTheSeed) {
  std::vector<float> armed;
  for (int run = 0; run < 2; ++run) {
    // A new world per run starts the random sequence afresh, which is what makes the two runs
    // comparable.
    Testing::World local;
    DelayGraph graph;
    graph.delay.DelayTime = 1.0f;
    graph.delay.RandomRange = 2.0f;
    local.Spawn(graph.g.Release());
    for (int i = 0; i < 20; ++i) {
      graph.delay.Call.Invoke();
      armed.push_back(graph.delay.RemainingTime());
      EXPECT_GE(armed.back(), 1.0f);
      EXPECT_LE(armed.back(), 3.0f);
      // Without Reset the next Call would leave the running countdown alone and the same time
      // would be read again.
      graph.delay.Reset.Invoke();
    }
  }
  EXPECT_TRUE(std::equal(armed.begin(), armed.begin() + 20, armed.begin() + 20)) << "same seed, same delays";
  // A fixed delay would pass the range and the repeat checks, so this one shows that the value
  // varies.
  EXPECT_NE(armed[0], armed[1]);
}

TEST_F(DelayTest, TwoDelaysOfOneGraphCountIndependently) {
  DelayGraph graph;
  auto& second = graph.g.Action<Delay>();
  auto& secondElapsed = graph.g.Action<Recorder>();
  secondElapsed.label = "second";
  GraphBuilder::Connect(graph.update.OnUpdate, second.Execute);
  GraphBuilder::Connect(second.OnTimeElapsed, secondElapsed.Execute);
  graph.delay.DelayTime = 0.25f;
  second.DelayTime = 0.75f;
  world.Spawn(graph.g.Release());
  graph.delay.Call.Invoke();
  second.Call.Invoke();
  // After two ticks the 0.25 delay is used up and has fired; the 0.75 one has 0.25 left and fires
  // on the fourth.
  world.Step(2, 0.25f);
  EXPECT_EQ(graph.elapsed.count, 1);
  EXPECT_EQ(secondElapsed.count, 0);
  world.Step(2, 0.25f);
  EXPECT_EQ(secondElapsed.count, 1);
}

TEST_F(DelayTest, ACopyOfAnArmedDelayStartsDisarmed) {
  DelayGraph graph;
  graph.delay.DelayTime = 5.0f;
  auto& original = world.Spawn(graph.g.Release());
  graph.delay.Call.Invoke();
  world.Step(1, 0.25f);
  ASSERT_TRUE(graph.delay.Triggered());

  auto& copy = Engine::Instantiate(original, world.GetScene());
  auto* entity = copy.GetComponent<Core::Base::CoreEntity>();
  ASSERT_NE(entity, nullptr);
  Delay* copied = nullptr;
  // graph.delay still refers to the original's action, so the copy's is looked up by type among
  // its own entity's actions; the graph holds one Delay.
  for (const auto& action : entity->Actions()) {
    if (auto* d = dynamic_cast<Delay*>(action.get())) copied = d;
  }
  ASSERT_NE(copied, nullptr);
  EXPECT_FALSE(copied->Triggered());
  EXPECT_EQ(copied->RemainingTime(), 0.0f);
  EXPECT_FLOAT_EQ(copied->DelayTime, 5.0f) << "the parameters are stored";
}
