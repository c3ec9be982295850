// Lifecycle handlers: which engine moment fires which port, in which order, and what
// DeltaTime holds.

#include <gtest/gtest.h>

#include "core/components/DestroyedHandler.h"
#include "core/components/DisabledHandler.h"
#include "core/components/EnabledHandler.h"
#include "core/components/FixedUpdateHandler.h"
#include "core/components/LateUpdateHandler.h"
#include "core/components/QuitHandler.h"
#include "core/components/StartHandler.h"
#include "core/components/UpdateHandler.h"
#include "support/Graph.h"
#include "support/TestNodes.h"
#include "support/World.h"

using namespace Vorn;
using namespace Vorn::Core::Components;
using Testing::GraphBuilder;
using Testing::Recorder;
using Testing::Trace;

namespace {

// Spawns lifecycle handlers, drives the world through frames, activity changes, unloading, pausing
// and quitting, and compares what fired with an expected sequence. Record ties a handler's port to
// a labelled recorder, which adds its label to a trace shared by the whole test program. SetUp
// therefore empties that trace before a test begins. Where only a count matters, a plain listener
// on the port is used instead.
class HandlersTest : public Testing::WorldTest {
 protected:
  void SetUp() override { Testing::Trace().clear(); }

  // Connects `port` to a recorder that traces `label`.
  static void Record(GraphBuilder& g, Core::Base::OutputCorePort& port, std::string label) {
    // A new recorder for each port keeps the labels apart, so an entry in the trace tells which
    // handler fired.
    auto& r = g.Action<Recorder>();
    r.label = std::move(label);
    GraphBuilder::Connect(port, r.Execute);
  }
};

}  // namespace

TEST_F(HandlersTest, OneFrameFiresEnableStartFixedUpdateAndLateInOrder) {
  GraphBuilder g;
  // The handlers are added in the reverse of the expected order, so the order of components alone
  // could not produce the right trace.
  Record(g, g.Component<LateUpdateHandler>().OnLateUpdate, "late");
  Record(g, g.Component<UpdateHandler>().OnUpdate, "update");
  Record(g, g.Component<FixedUpdateHandler>().OnFixedUpdate, "fixed");
  Record(g, g.Component<StartHandler>().OnStart, "start");
  Record(g, g.Component<EnabledHandler>().OnEnabled, "enabled");
  world.Spawn(g.Release());
  // A frame of 0.02 s is as long as one fixed step, so both frames hold exactly one fixed update.
  // Enable and start come in the first frame only.
  world.Step(2, 0.02f);
  EXPECT_EQ(Testing::Trace(),
            (std::vector<std::string>{"enabled", "start", "fixed", "update", "late", "fixed", "update", "late"}));
}

TEST_F(HandlersTest, DeltaTimeHoldsTheStepOfTheLastFiring) {
  GraphBuilder g;
  auto& update = g.Component<UpdateHandler>();
  auto& late = g.Component<LateUpdateHandler>();
  auto& fixed = g.Component<FixedUpdateHandler>();
  EXPECT_EQ(update.DeltaTime(), 0.0f);
  world.Spawn(g.Release());
  world.Step(1, 0.05f);
  world.Step(1, 0.03f);
  EXPECT_FLOAT_EQ(update.DeltaTime(), 0.03f);
  EXPECT_FLOAT_EQ(late.DeltaTime(), 0.03f);
  // The fixed handler reports the length of a fixed step, which stays 0.02 even though the frames
  // took 0.05 and 0.03.
  EXPECT_FLOAT_EQ(fixed.DeltaTime(), 0.02f);

  // At scale 0 a frame of 0.05 s counts as 0 s of game time, so DeltaTime falls to 0 while the
  // update port goes on firing.
  world.App().GetTime().SetTimeScale(0);
  int before = 0;
  auto& counter = g.Action<Recorder>();
  update.OnUpdate.AddListener(Core::Base::Callback::From([&] { ++before; }));
  world.Step(3, 0.05f);
  EXPECT_EQ(before, 3) << "with the time scale at 0 the handler still fires every frame";
  EXPECT_EQ(update.DeltaTime(), 0.0f);
  (void)counter;
}

TEST_F(HandlersTest, EnableAndDisableFireOnEveryChangeAndDisableComesBeforeDestroy) {
  GraphBuilder g;
  Record(g, g.Component<EnabledHandler>().OnEnabled, "enabled");
  auto& disabled = g.Component<DisabledHandler>();
  Record(g, disabled.OnDisabled, "disabled");
  Record(g, g.Component<DestroyedHandler>().OnDestroyed, "destroyed");
  auto& object = world.Spawn(g.Release());
  // Spawning has already traced "enabled". Switching the object off and on adds "disabled" and
  // "enabled", switching off the one component adds "disabled", and the destruction adds
  // "disabled" and "destroyed".
  object.SetActive(false);
  object.SetActive(true);
  disabled.SetEnabled(false);
  disabled.SetEnabled(true);
  world.App().Destroy(object);
  // The frame gives Destroy time to take effect before the trace is read.
  world.Step();
  // Disabling the DisabledHandler itself fires it; enabling it again fires nothing, since
  // the EnabledHandler is another component.
  EXPECT_EQ(Testing::Trace(),
            (std::vector<std::string>{"enabled", "disabled", "enabled", "disabled", "disabled", "destroyed"}));
}

TEST_F(HandlersTest, SceneUnloadFiresDisabledThenDestroyed) {
  GraphBuilder g;
  // The destroyed handler is added first, so the expected order must come from the unload and not
  // from the order of components.
  Record(g, g.Component<DestroyedHandler>().OnDestroyed, "destroyed");
  Record(g, g.Component<DisabledHandler>().OnDisabled, "disabled");
  world.Spawn(g.Release());
  // The trace is read without another frame, so both ports must have fired by the time the call
  // returns.
  world.App().UnloadScene(world.GetScene());
  EXPECT_EQ(Testing::Trace(), (std::vector<std::string>{"disabled", "destroyed"}));
}

TEST_F(HandlersTest, QuitHandlerFiresOnPauseOnlyNotOnResumeOrQuit) {
  GraphBuilder g;
  Record(g, g.Component<QuitHandler>().OnQuit, "paused");
  world.Spawn(g.Release());
  world.App().SetPaused(true);
  world.App().SetPaused(true);  // a repeated report of the same state is no new pause
  world.App().SetPaused(false);
  // The world is running again at this point, so quitting must add no second entry.
  world.App().Quit();
  EXPECT_EQ(Testing::Trace(), (std::vector<std::string>{"paused"}));
}

TEST_F(HandlersTest, AHandlerFiresWithNothingConnected) {
  GraphBuilder g;
  auto& start = g.Component<StartHandler>();
  int fired = 0;
  // A listener counts the firing without connecting an input port, so the port is tested with no
  // node behind it.
  start.OnStart.AddListener(Core::Base::Callback::From([&] { ++fired; }));
  world.Spawn(g.Release());
  world.Step(3);
  EXPECT_EQ(fired, 1) << "the first frame comes once";
}
