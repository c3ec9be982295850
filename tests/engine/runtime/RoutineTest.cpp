// Routines (coroutines owned by a component) and delayed calls: when they resume, how
// they end with their owner, and what happens when they throw.
#include <stdexcept>

#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Routine.h"
#include "support/World.h"

using namespace Vorn::Engine;
using Vorn::Testing::Recorder;
using Vorn::Testing::Trace;

namespace {

// Starts coroutines and delayed calls on a component, steps a world frame by frame, and reads a
// shared list of strings to see how far each body got. The named coroutines below hold a
// FrameCounter as a local, so its count tells how many of their frames are still alive. The
// fixture zeroes that count before each test and checks it again once the world is gone. Starting
// a routine already runs its first part, so entries can appear in the trace before any step is
// made.
class Host final : public Component {};

// Counts live coroutine frames so that tests see frames that are never freed.
struct FrameCounter {
  static inline int live = 0;
  FrameCounter() { ++live; }
  ~FrameCounter() { --live; }
  // A copy would not raise the count but its destructor would still lower it, so copying is ruled
  // out to keep the two in balance.
  FrameCounter(const FrameCounter&) = delete;
  FrameCounter& operator=(const FrameCounter&) = delete;
};

// Makes count waits and writes "done" only after the last one. With count 3, the start writes step
// 0, the next two frames write step 1 and step 2, and the third frame writes "done". The trace is
// taken by value, so the coroutine frame shares ownership of it.
Routine Steps(std::shared_ptr<Trace> trace, int count) {
  FrameCounter frame;
  for (int i = 0; i < count; ++i) {
    trace->push_back("step " + std::to_string(i));
    co_await NextFrame{};
  }
  trace->push_back("done");
}

Routine Sleep(std::shared_ptr<Trace> trace, double seconds, bool realtime) {
  FrameCounter frame;
  if (realtime) {
    co_await WaitForSecondsRealtime{seconds};
  } else {
    co_await WaitForSeconds{seconds};
  }
  trace->push_back("woke");
}

Routine Child(std::shared_ptr<Trace> trace) {
  FrameCounter frame;
  trace->push_back("child start");
  co_await NextFrame{};
  trace->push_back("child end");
}

Routine Parent(std::shared_ptr<Trace> trace) {
  FrameCounter frame;
  trace->push_back("parent start");
  co_await Child(trace);
  trace->push_back("parent after child");
  co_await Child(trace);
  trace->push_back("parent end");
}

// Nests depth + 1 coroutine frames, each awaiting the next, with only the innermost one waiting on
// time. The 100 second wait is far longer than these tests run, so "bottom" stays out of the trace
// and the chain is still suspended when a test ends it.
Routine Deep(std::shared_ptr<Trace> trace, int depth) {
  FrameCounter frame;
  if (depth == 0) {
    co_await WaitForSeconds{100};
    trace->push_back("bottom");
    co_return;
  }
  co_await Deep(trace, depth - 1);
}

Routine Thrower(std::shared_ptr<Trace> trace) {
  FrameCounter frame;
  trace->push_back("before");
  co_await NextFrame{};
  throw std::runtime_error("routine failed");
}

Routine ThrowingChildParent(std::shared_ptr<Trace> trace) {
  FrameCounter frame;
  co_await Thrower(trace);
  trace->push_back("parent resumed after a failed child");
}

// Owns its world, so that it can check after the application is gone that no
// coroutine frame outlived it.
class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override { FrameCounter::live = 0; }
  void TearDown() override {
    // The world has to go before the count is read, since destroying it is what frees routines
    // still waiting. From here on the world and host references dangle, so nothing below may use
    // them.
    owned.reset();
    EXPECT_EQ(FrameCounter::live, 0) << "every coroutine frame is freed with its application";
  }

  // Declaration order matters: world refers to what owned points at, and host is created through
  // world, so each member must be initialised before the next one that needs it.
  std::unique_ptr<Vorn::Testing::World> owned = std::make_unique<Vorn::Testing::World>();
  Vorn::Testing::World& world = *owned;
  std::shared_ptr<Trace> trace = std::make_shared<Trace>();
  Host& host = world.Create("Host").AddComponent<Host>();
};

}  // namespace

TEST_F(RoutineTest, ARoutineRunsAtOnceToItsFirstWaitAndResumesOncePerFrame) {
  RoutineHandle handle = host.StartRoutine(Steps(trace, 3));
  EXPECT_EQ(*trace, Trace{"step 0"});
  EXPECT_TRUE(handle.Running());
  world.Step();
  EXPECT_EQ(*trace, (Trace{"step 0", "step 1"}));
  world.Step(2);
  EXPECT_EQ(*trace, (Trace{"step 0", "step 1", "step 2", "done"}));
  EXPECT_FALSE(handle.Running());
}

TEST_F(RoutineTest, NextFrameStartedDuringAnUpdateResumesInTheNextFrame) {
  auto& r = host.Owner().AddComponent<Recorder>(trace, "r");
  bool started = false;
  r.onUpdate = [&](Recorder& self) {
    // The hook fires in every frame, so without this flag a second routine would start in the
    // second step and the count of "step 0" below would be 2.
    if (started) return;
    started = true;
    self.StartRoutine(Steps(trace, 1));
  };
  world.Step();
  EXPECT_EQ(trace->back(), "r:late") << "the routine's wait holds through its own frame";
  world.Step();
  // Being last in the trace also shows that the wait ends after the LateUpdate callbacks of that
  // frame, not before them.
  EXPECT_EQ(trace->back(), "done");
  EXPECT_EQ(std::count(trace->begin(), trace->end(), "step 0"), 1);
}

TEST_F(RoutineTest, WaitForSecondsFollowsScaledTimeAndRealtimeFollowsUnscaledTime) {
  Time& time = world.App().GetTime();
  time.SetTimeScale(0.5f);
  // Both routines write the same word, so each gets its own trace to tell which one woke.
  auto scaled = std::make_shared<Trace>();
  auto realtime = std::make_shared<Trace>();
  host.StartRoutine(Sleep(scaled, 0.1, false));
  host.StartRoutine(Sleep(realtime, 0.1, true));

  world.Step(4, 0.02f);  // 0.08 s unscaled, 0.04 s scaled
  EXPECT_TRUE(realtime->empty());
  world.Step(1, 0.02f);  // 0.1 s unscaled
  EXPECT_EQ(*realtime, Trace{"woke"});
  EXPECT_TRUE(scaled->empty());
  world.Step(4, 0.02f);  // 0.09 s scaled
  EXPECT_TRUE(scaled->empty());
  world.Step(1, 0.02f);  // 0.1 s scaled
  EXPECT_EQ(*scaled, Trace{"woke"});
}

TEST_F(RoutineTest, WaitForSecondsNeverEndsWhileTimeIsStoppedButRealtimeDoes) {
  world.App().GetTime().SetTimeScale(0);
  auto scaled = std::make_shared<Trace>();
  auto realtime = std::make_shared<Trace>();
  host.StartRoutine(Sleep(scaled, 0.05, false));
  host.StartRoutine(Sleep(realtime, 0.05, true));
  // Ten frames of 0.02 s make 0.2 s of unscaled time, well past the 0.05 s wait, while scaled time
  // has not moved at all.
  world.Step(10, 0.02f);
  EXPECT_TRUE(scaled->empty());
  EXPECT_EQ(*realtime, Trace{"woke"});
}

TEST_F(RoutineTest, WaitUntilResumesTheFrameItsConditionHolds) {
  bool open = false;
  // The trace and the flag come in as parameters because those are kept in the coroutine frame,
  // whereas lambda captures would live in the closure object. The flag stays a reference, so the
  // condition sees the change made to open below.
  auto waiting = [](std::shared_ptr<Trace> t, bool& flag) -> Routine {
    co_await WaitUntil{[&flag] { return flag; }};
    t->push_back("through");
  };
  host.StartRoutine(waiting(trace, open));
  world.Step(3);
  EXPECT_TRUE(trace->empty());
  open = true;
  world.Step();
  EXPECT_EQ(*trace, Trace{"through"});
}

TEST_F(RoutineTest, AnAwaitedChildRunsToItsEndBeforeTheParentGoesOn) {
  host.StartRoutine(Parent(trace));
  EXPECT_EQ(*trace, (Trace{"parent start", "child start"}));
  world.Step();
  // One step carries the routine through three entries: the child's end resumes the parent in the
  // same frame, and the second child runs at once to its own first wait.
  EXPECT_EQ(*trace, (Trace{"parent start", "child start", "child end", "parent after child", "child start"}));
  world.Step();
  EXPECT_EQ(trace->back(), "parent end");
}

TEST_F(RoutineTest, AStoppedHandleEndsTheRoutineAndFreesNestedFrames) {
  RoutineHandle handle = host.StartRoutine(Deep(trace, 3));
  // Depth 3 gives frames for depths 3, 2, 1 and 0.
  EXPECT_EQ(FrameCounter::live, 4);
  handle.Stop();
  EXPECT_FALSE(handle.Running());
  world.Step();
  // Running turns false directly after Stop, but the frames are counted only after a step, so this
  // test does not require Stop itself to free them.
  EXPECT_EQ(FrameCounter::live, 0);

  RoutineHandle plain = host.StartRoutine(Steps(trace, 5));
  plain.Stop();
  // Six frames would be enough for five waits, so a missing "done" can only come from the stop.
  world.Step(6);
  EXPECT_EQ(std::count(trace->begin(), trace->end(), "done"), 0);
}

struct EndCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture and get the world and the
  // host as arguments.
  void (*end)(Vorn::Testing::World&, Host&);
  std::size_t steps;  // steps the simple routine made before it ended
};

TEST_F(RoutineTest, RoutinesEndWhenTheirOwnerIsDisabledDeactivatedOrDestroyed) {
  const EndCase cases[] = {
      {"disabled", [](Vorn::Testing::World&, Host& h) { h.SetEnabled(false); }, 2},
      {"deactivated", [](Vorn::Testing::World&, Host& h) { h.Owner().SetActive(false); }, 2},
      {"parent deactivated", [](Vorn::Testing::World&, Host& h) { h.Owner().Parent()->SetActive(false); }, 2},
      // Destruction at the end of the frame lets the routine resume once more before it.
      {"destroyed", [](Vorn::Testing::World& w, Host& h) { w.App().Destroy(h.Owner()); }, 3},
      {"destroyed at once", [](Vorn::Testing::World& w, Host& h) { w.App().DestroyImmediate(h.Owner()); }, 2},
      {"component destroyed", [](Vorn::Testing::World& w, Host& h) { w.App().DestroyImmediate(h); }, 2},
      {"stopped", [](Vorn::Testing::World&, Host& h) { h.StopAllRoutines(); }, 2},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = std::make_shared<Trace>();
    // The host sits on a child object so that one case can switch off the parent and reach the
    // routine through the hierarchy.
    SceneObject& parent = world.Create("Parent");
    Host& owner = parent.CreateChild("Owner").AddComponent<Host>();
    // The start and the step below write two entries, and 100 waits leave plenty to go, so the
    // routine cannot finish by itself. The nested routine adds nothing to the trace, which keeps
    // the size check about this one alone.
    RoutineHandle simple = owner.StartRoutine(Steps(t, 100));
    RoutineHandle nested = owner.StartRoutine(Deep(t, 2));
    world.Step();
    c.end(world, owner);
    world.Step(2);
    EXPECT_FALSE(simple.Running());
    EXPECT_FALSE(nested.Running());
    EXPECT_EQ(t->size(), c.steps);
    EXPECT_EQ(FrameCounter::live, 0);
    if (Ref<SceneObject>(&parent)) world.App().DestroyImmediate(parent);
  }
}

TEST_F(RoutineTest, ARoutineEndedByDeactivationDoesNotComeBackOnReactivation) {
  RoutineHandle handle = host.StartRoutine(Steps(trace, 10));
  host.Owner().SetActive(false);
  // No step runs between the two calls, so the routine must end at the deactivation itself; a
  // check made only in the next frame would find the object active again.
  host.Owner().SetActive(true);
  world.Step(3);
  EXPECT_FALSE(handle.Running());
  EXPECT_EQ(*trace, Trace{"step 0"});
}

TEST_F(RoutineTest, AnExceptionInsideARoutineIsLoggedAndEndsOnlyThatRoutine) {
  RoutineHandle failing = host.StartRoutine(Thrower(trace));
  RoutineHandle nested = host.StartRoutine(ThrowingChildParent(trace));
  RoutineHandle other = host.StartRoutine(Steps(trace, 3));
  world.Step(4);
  EXPECT_FALSE(failing.Running());
  EXPECT_FALSE(nested.Running());
  // One line for each failed routine: the exception thrown in the awaited child also ends its
  // parent, yet it is logged once, not once per nested frame.
  EXPECT_EQ(world.LogLines().Count("routine failed"), 2u);
  EXPECT_TRUE(world.LogLines().Contains("routine of"));
  EXPECT_EQ(std::count(trace->begin(), trace->end(), "parent resumed after a failed child"), 0);
  EXPECT_EQ(trace->back(), "done");
  EXPECT_FALSE(other.Running());
}

TEST_F(RoutineTest, AThrowingWaitConditionIsLoggedAndEndsTheRoutine) {
  auto waiting = [](std::shared_ptr<Trace> t) -> Routine {
    co_await WaitUntil{[]() -> bool { throw std::runtime_error("condition failed"); }};
    t->push_back("through");
  };
  RoutineHandle handle = host.StartRoutine(waiting(trace));
  world.Step(2);
  EXPECT_FALSE(handle.Running());
  // Two steps but a single line, so a condition that has thrown is not tried again.
  EXPECT_EQ(world.LogLines().Count("condition failed"), 1u);
  EXPECT_TRUE(trace->empty());
}

TEST_F(RoutineTest, ARoutineCannotStartOnAnInactiveOrInertOwner) {
  host.SetEnabled(false);
  RoutineHandle refused = host.StartRoutine(Steps(trace, 1));
  EXPECT_FALSE(refused.Running());
  // The body would write "step 0" before its first wait, so an empty trace shows that it never
  // began.
  EXPECT_TRUE(trace->empty());
  auto inert = Vorn::Testing::World::Inert();
  auto& loose = inert->AddComponent<Host>();
  EXPECT_FALSE(loose.StartRoutine(Steps(trace, 1)).Running());
  EXPECT_EQ(world.LogLines().Texts(LogLevel::Error).size(), 2u);
}

TEST_F(RoutineTest, TheApplicationFreesRoutinesStillRunningWhenItGoes) {
  // Declared outside the block so that the handles outlive the application and can still be asked
  // about their routines afterwards.
  RoutineHandle nested, simple;
  {
    Vorn::Testing::World other;
    Host& h = other.Create().AddComponent<Host>();
    nested = h.StartRoutine(Deep(trace, 2));
    simple = h.StartRoutine(Steps(trace, 100));
    other.Step(2);
    EXPECT_TRUE(simple.Running());
  }
  EXPECT_EQ(FrameCounter::live, 0);
  EXPECT_FALSE(nested.Running());
  EXPECT_FALSE(simple.Running());
}

// --- delayed calls -----------------------------------------------------------------------

TEST_F(RoutineTest, DelayedCallsRunInTheOrderTheyFallDue) {
  host.CallLater(0.05, [&] { trace->push_back("b"); });
  host.CallLater(0.02, [&] { trace->push_back("a"); });
  host.CallLater(0.05, [&] { trace->push_back("c"); });
  host.CallLater(0.2, [&] { trace->push_back("late"); });
  // Game time after the steps is 0.02, 0.06, 0.16 and 0.26 s. So "a" runs in the first step, "b"
  // and "c" fall due together within the next two, and "late" at 0.2 s is still waiting at 0.16.
  world.Step(1, 0.02f);
  EXPECT_EQ(*trace, Trace{"a"});
  world.Step(2, 0.02f);
  EXPECT_EQ(*trace, (Trace{"a", "b", "c"})) << "equal times keep the order they were added in";
  world.Step(1, 0.1f);
  EXPECT_EQ(trace->size(), 3u);
  world.Step(1, 0.1f);
  EXPECT_EQ(trace->back(), "late");
}

TEST_F(RoutineTest, DelayedCallsFollowGameTime) {
  world.App().GetTime().SetTimeScale(0);
  host.CallLater(0.01, [&] { trace->push_back("ran"); });
  world.Step(5);
  EXPECT_TRUE(trace->empty());
  world.App().GetTime().SetTimeScale(1);
  world.Step();
  EXPECT_EQ(*trace, Trace{"ran"});
}

TEST_F(RoutineTest, DelayedCallsAreCancelledWhenTheirOwnerIsDestroyed) {
  Host& doomed = world.Create("Doomed").AddComponent<Host>();
  Host& doomedComponent = world.Create("Keeps").AddComponent<Host>();
  doomed.CallLater(0.01, [&] { trace->push_back("doomed"); });
  doomedComponent.CallLater(0.01, [&] { trace->push_back("component"); });
  host.CallLater(0.01, [&] { trace->push_back("host"); });
  world.App().DestroyImmediate(doomed.Owner());
  // Only the component goes here while its object stays, so the calls must be tied to the
  // component and not just to the object above it.
  world.App().DestroyImmediate(doomedComponent);
  world.Step();
  EXPECT_EQ(*trace, Trace{"host"});
}

TEST_F(RoutineTest, CancelDelayedCallsDropsOnlyThatComponentsCalls) {
  // A second Host on the same object, which shows that cancelling goes by component and not by
  // object.
  Host& other = host.Owner().AddComponent<Host>();
  host.CallLater(0.01, [&] { trace->push_back("host"); });
  other.CallLater(0.01, [&] { trace->push_back("other"); });
  host.CancelDelayedCalls();
  world.Step();
  EXPECT_EQ(*trace, Trace{"other"});
}

TEST_F(RoutineTest, AThrowingDelayedCallIsLoggedAndTheOthersRun) {
  host.CallLater(0, [] { throw std::runtime_error("call failed"); });
  host.CallLater(0, [&] { trace->push_back("second"); });
  world.Step();
  EXPECT_TRUE(world.LogLines().Contains("call failed"));
  EXPECT_EQ(*trace, Trace{"second"});
}

TEST_F(RoutineTest, ADelayedCallScheduledByADelayedCallWaitsForALaterFrame) {
  host.CallLater(0, [&] {
    trace->push_back("first");
    // With no delay this call is due as soon as it is added, yet it must wait for the next step;
    // otherwise a call that keeps scheduling itself could hold up a frame forever.
    host.CallLater(0, [&] { trace->push_back("second"); });
  });
  world.Step();
  EXPECT_EQ(*trace, Trace{"first"});
  world.Step();
  EXPECT_EQ(*trace, (Trace{"first", "second"}));
}
