// The frame loop's bookkeeping: per-callback lists that keep creation order while
// components come and go, first frames for new components only, pause reports, memory
// of destroyed objects kept until a safe point, linear teardown of many siblings, and the
// cached world poses.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/SceneObject.h"
#include "support/World.h"

using namespace Vorn::Engine;
using Vorn::Testing::Recorder;
using Vorn::Testing::SpecialRecorder;
using Vorn::Testing::Trace;
using Vorn::Testing::WorldTest;

namespace {

// Runs small worlds for a counted number of frames and compares what the components logged with
// the exact order expected. Recorders append label and callback to one shared trace; a typical
// test steps once to use up first frames, clears the trace, installs a hook that destroys, creates
// or unloads in mid-pass, then steps again. Handles, pending counts and log lines show when memory
// is let go. The last test works on transforms alone and reads a world position early, so that
// each later change has an old value to replace.
constexpr float OneStep = 0.02f;

// Overrides none of the per-frame callbacks, so the loop drops it from every list.
class Idle final : public Component {};

// Inherits every override of Recorder and adds none.
class Inheriting final : public Recorder {
 public:
  using Recorder::Recorder;
};

// Both parameters are taken by value so that the coroutine frame owns them; references to the
// caller's temporaries would dangle after the first suspension. The loop has no exit of its own,
// so only something outside can end it, and each resumption adds one entry.
Routine Forever(std::shared_ptr<Trace> trace, std::string name) {
  while (true) {
    trace->push_back(name);
    co_await NextFrame{};
  }
}

class FrameLoopTest : public WorldTest {
 protected:
  // Derived members are destroyed before those of the base fixture, so this pointer goes before
  // the world does; a recorder that logs during the world's teardown needs its own share of the
  // trace.
  std::shared_ptr<Trace> trace = std::make_shared<Trace>();

  // Each recorder gets a root object of its own, so destroying its owner takes out that one
  // recorder and nothing else.
  Recorder& Make(const std::string& label) { return world.Create(label).AddComponent<Recorder>(trace, label); }

  // The labels of the trace's entries for one callback, in order.
  Trace Of(const std::string& callback) const {
    Trace out;
    const std::string suffix = ":" + callback;
    for (const auto& line : *trace) {
      // The length test comes first because the subtraction after it is unsigned and would wrap
      // for a short line. With callback update, new:update has 10 characters against a suffix of 7
      // and yields new; free text written by a hook does not end in the suffix and is left out.
      if (line.size() > suffix.size() && line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0) {
        out.push_back(line.substr(0, line.size() - suffix.size()));
      }
    }
    return out;
  }

  static std::vector<std::string> ChildNames(const SceneObject& parent) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < parent.ChildCount(); ++i) out.push_back(parent.Child(i).Name());
    return out;
  }
};

}  // namespace

// --- per-callback lists

TEST_F(FrameLoopTest, CallbacksKeepCreationOrderWhileComponentsLeaveAndJoinDuringAPass) {
  std::vector<Recorder*> r;
  for (const char* label : {"a", "b", "c", "d", "e", "f", "g", "h"}) r.push_back(&Make(label));
  world.Step(1, OneStep);
  trace->clear();

  // a takes out c and e ahead of it in the same pass and brings in a newcomer.
  bool done = false;
  // The hook runs in later frames too, when the pointers to c and e are no longer usable, so the
  // exchange lets the changes happen once.
  r[0]->onUpdate = [&](Recorder&) {
    if (std::exchange(done, true)) return;
    // One leaves as a lone component and the other with its whole object; both ways have to take
    // the recorder out of the running pass.
    world.App().DestroyImmediate(*r[2]);
    world.App().DestroyImmediate(r[4]->Owner());
    Make("new");
  };
  world.Step(1, OneStep);
  EXPECT_EQ(Of("update"), (Trace{"a", "b", "d", "f", "g", "h"})) << "the newcomer waits for the next frame";
  EXPECT_EQ(Of("late"), (Trace{"a", "b", "d", "f", "g", "h"})) << "nor any other per-frame callback";

  // Enough leave for the list to close up; the order stays.
  trace->clear();
  // Eight were made, two left and one joined, which gives seven; without b, d and g the four a, f,
  // h and new remain.
  world.App().DestroyImmediate(r[1]->Owner());
  world.App().DestroyImmediate(r[3]->Owner());
  world.App().DestroyImmediate(r[6]->Owner());
  world.Step(1, OneStep);
  EXPECT_EQ(Of("first"), (Trace{"new"}));
  EXPECT_EQ(Of("fixed"), (Trace{"a", "f", "h", "new"}));
  EXPECT_EQ(Of("update"), (Trace{"a", "f", "h", "new"}));
  EXPECT_EQ(Of("late"), (Trace{"a", "f", "h", "new"}));
}

TEST_F(FrameLoopTest, TypesWithoutAnOverrideLeaveTheListsButInheritedOverridesStillRun) {
  // Idle ones first, so that they have left every list before the others are reached.
  for (int i = 0; i < 3; ++i) world.Create("idle").AddComponent<Idle>();
  SceneObject& o = world.Create("o");
  o.AddComponent<Recorder>(trace, "base");
  o.AddComponent<SpecialRecorder>(trace, "special");
  o.AddComponent<Inheriting>(trace, "inheriting");
  world.Create("late idle").AddComponent<Idle>();
  // Two frames give each per-frame callback two rounds, while first comes in the earlier one alone
  // and the pause afterwards reports once. For update the expected list is therefore base,
  // special, inheriting, twice over.
  world.Step(2, OneStep);
  world.App().SetPaused(true);

  for (const char* callback : {"first", "fixed", "update", "late", "paused"}) {
    SCOPED_TRACE(callback);
    const Trace once = {"base", "special", "inheriting"};
    const bool perFrame = callback != std::string("first") && callback != std::string("paused");
    Trace expected = once;
    if (perFrame) expected.insert(expected.end(), once.begin(), once.end());
    EXPECT_EQ(Of(callback), expected);
  }
}

TEST_F(FrameLoopTest, FirstFrameComesOnceForEachComponentAtTheFrameAfterItCameAlive) {
  Recorder& early = Make("early");
  Recorder& disabled = Make("disabled");
  disabled.SetEnabled(false);
  world.Step(1, OneStep);
  EXPECT_EQ(Of("first"), (Trace{"early"}));

  // Disabled again before its first frame: it gets it once, after it is enabled for good.
  disabled.SetEnabled(true);
  disabled.SetEnabled(false);
  world.Step(1, OneStep);
  disabled.SetEnabled(true);
  world.Step(1, OneStep);
  early.SetEnabled(false);
  early.SetEnabled(true);
  world.Step(2, OneStep);
  EXPECT_EQ(Of("first"), (Trace{"early", "disabled"}));
}

// --- pause

TEST_F(FrameLoopTest, PauseCallbacksRunOnlyWhenThePausedStateChanges) {
  Make("a");
  Make("b");
  trace->clear();
  // The world starts unpaused, so the leading false reports nothing, and neither does a repeated
  // value. Three changes remain, true, false, true, each told to a and then b.
  for (bool paused : {false, true, true, false, false, true}) world.App().SetPaused(paused);
  EXPECT_EQ(*trace, (Trace{"a:paused", "b:paused", "a:resumed", "b:resumed", "a:paused", "b:paused"}));
}

TEST_F(FrameLoopTest, APauseReportedFromAPauseCallbackRunsNothingMore) {
  Recorder& a = Make("a");
  Make("b");
  trace->clear();
  // The nested call asks for the state already being reported. It has to count as no change, or a
  // would call itself without end; b still gets its one report from the outer call.
  a.onPaused = [&](Recorder&, bool paused) { world.App().SetPaused(paused); };
  world.App().SetPaused(true);
  EXPECT_EQ(*trace, (Trace{"a:paused", "b:paused"}));
}

// --- release points

TEST_F(FrameLoopTest, AComponentDestroyedByAnEarlierOneInThePassIsSkippedAndFreedAfterTheFrame) {
  Recorder& killer = Make("killer");
  Recorder& victim = Make("victim");
  Make("after");
  world.Step(1, OneStep);
  trace->clear();
  const Ref<Recorder> victimRef(&victim);
  std::size_t pendingInside = 0;
  bool done = false;
  killer.onUpdate = [&](Recorder&) {
    if (std::exchange(done, true)) return;
    world.App().DestroyImmediate(victim);
    // Counts one: the component alone is waiting, since its object was not destroyed.
    pendingInside = world.App().ReleasePending();
    // Still readable: a chain that held it may go on reading it.
    trace->push_back(victim.Label() + " read after destruction");
  };
  world.Step(1, OneStep);
  EXPECT_FALSE(victimRef);
  EXPECT_EQ(pendingInside, 1u);
  EXPECT_EQ(Of("update"), (Trace{"killer", "after"}));
  EXPECT_EQ(world.App().ReleasePending(), 0u) << "freed at the end of the frame";
}

TEST_F(FrameLoopTest, ACallbackThatDestroysItsOwnObjectReadsItselfSafelyUntilItReturns) {
  SceneObject& o = world.Create("Self");
  Recorder& self = o.AddComponent<Recorder>(trace, "self");
  o.CreateChild("Child").AddComponent<Recorder>(trace, "child");
  world.Step(1, OneStep);
  trace->clear();
  self.onUpdate = [&](Recorder& me) {
    world.App().DestroyImmediate(me.Owner());
    // Refused here: the callback is still running on this memory.
    world.App().ReleaseDestroyed();
    // The counter is already 2, one from the first step and one from this call, so it goes up
    // before the hook runs. Reading the name through Owner shows that the object is kept as well
    // as the component.
    trace->push_back(me.Label() + " updates " + std::to_string(me.updates) + " owner " + me.Owner().Name());
  };
  world.Step(1, OneStep);
  EXPECT_NE(std::find(trace->begin(), trace->end(), "self updates 2 owner Self"), trace->end());
  EXPECT_TRUE(world.LogLines().Contains("ReleaseDestroyed was called from inside a callback"));
  EXPECT_EQ(world.App().ReleasePending(), 0u);
}

TEST_F(FrameLoopTest, ACallbackThatUnloadsItsOwnSceneMayStillReadTheSceneUntilItReturns) {
  Scene& level = world.App().CreateScene("Level");
  Recorder& player = level.CreateObject("Player").AddComponent<Recorder>(trace, "player");
  std::string seen;
  player.onUpdate = [&](Recorder& me) {
    me.App()->UnloadScene(level);
    // The roots are gone from the scene at once, hence the 0, while the scene itself can still be
    // read.
    seen = level.Name() + " with " + std::to_string(level.RootCount()) + " roots";
  };
  world.Step(1, OneStep);
  EXPECT_EQ(seen, "Level with 0 roots");
  EXPECT_EQ(world.App().FindScene("Level"), nullptr);
  EXPECT_EQ(world.App().ReleasePending(), 0u);
}

TEST_F(FrameLoopTest, WhatIsDestroyedOutsideAFrameWaitsForReleaseDestroyed) {
  SceneObject& o = world.Create("Doomed");
  o.AddComponent<Recorder>(trace, "doomed");
  auto other = std::make_shared<int>(7);
  const std::weak_ptr<int> otherWatch = other;
  world.App().DestroyImmediate(o);
  world.App().ReleaseLater(std::move(other));
  // The object counts once together with its recorder; the integer handed over is the second
  // entry.
  EXPECT_EQ(world.App().ReleasePending(), 2u);
  EXPECT_FALSE(otherWatch.expired());
  world.App().ReleaseDestroyed();
  EXPECT_EQ(world.App().ReleasePending(), 0u);
  EXPECT_TRUE(otherWatch.expired());
  EXPECT_FALSE(world.LogLines().Contains("ReleaseDestroyed"));
}

// --- teardown

TEST_F(FrameLoopTest, DestroyingManySiblingsKeepsTheRestInOrderWithTheirIndices) {
  Scene& scene = world.GetScene();
  const std::size_t before = scene.RootCount();
  SceneObject& parent = world.Create("Parent");
  for (int i = 0; i < 10; ++i) parent.CreateChild(std::to_string(i));
  // Out of order, the last one included, with reads of positions in between.
  for (const char* name : {"3", "9", "0"}) world.App().DestroyImmediate(*parent.FindChild(name));
  EXPECT_EQ(ChildNames(parent), (std::vector<std::string>{"1", "2", "4", "5", "6", "7", "8"}));
  for (const char* name : {"5", "8", "6"}) world.App().DestroyImmediate(*parent.FindChild(name));
  EXPECT_EQ(ChildNames(parent), (std::vector<std::string>{"1", "2", "4", "7"}));
  for (std::size_t i = 0; i < parent.ChildCount(); ++i) EXPECT_EQ(parent.Child(i).SiblingIndex(), i);
  // Gives 7, 1, 2, 4; without 2 and with 10 appended it becomes 7, 1, 4, 10, so a move, a removal
  // and an addition follow one another on the same list.
  parent.FindChild("7")->SetSiblingIndex(0);
  world.App().DestroyImmediate(*parent.FindChild("2"));
  parent.CreateChild("10");
  EXPECT_EQ(ChildNames(parent), (std::vector<std::string>{"7", "1", "4", "10"}));
  EXPECT_EQ(parent.FindChild("10")->SiblingIndex(), 3u);
  EXPECT_THROW(parent.Child(4), std::out_of_range);

  // The scene's roots are kept the same way.
  std::vector<SceneObject*> roots;
  for (int i = 0; i < 6; ++i) roots.push_back(&world.Create("root" + std::to_string(i)));
  world.App().DestroyImmediate(*roots[1]);
  world.App().DestroyImmediate(*roots[4]);
  world.App().DestroyImmediate(parent);
  // Seven roots were added, Parent and six more, and three destroyed, leaving root0, root2, root3
  // and root5. The assertion stops the test before a wrong count makes the reads by index go out
  // of range.
  ASSERT_EQ(scene.RootCount(), before + 4);
  EXPECT_EQ(scene.Root(before).Name(), "root0");
  EXPECT_EQ(scene.Root(before + 1).Name(), "root2");
  EXPECT_EQ(scene.Root(before + 3).Name(), "root5");
  EXPECT_EQ(roots[5]->SiblingIndex(), before + 3);
}

TEST_F(FrameLoopTest, DestroyingSomeOwnersStopsOnlyTheirRoutinesAndDelayedCalls) {
  std::vector<Recorder*> owners;
  for (int i = 0; i < 6; ++i) {
    Recorder& r = Make("r" + std::to_string(i));
    r.StartRoutine(Forever(trace, "routine " + std::to_string(i)));
    r.CallLater(0.05, [this, i] { trace->push_back("later " + std::to_string(i)); });
    owners.push_back(&r);
  }
  for (int i : {0, 2, 3}) world.App().DestroyImmediate(owners[static_cast<std::size_t>(i)]->Owner());
  trace->clear();
  // Four frames of 0.02 s make 0.08 s, past the delay of 0.05 s, so each surviving call fires
  // once; the three surviving routines add one entry per frame, 12 in all.
  world.Step(4, OneStep);
  Trace routines, later;
  for (const auto& line : *trace) {
    if (line.rfind("routine ", 0) == 0) routines.push_back(line);
    if (line.rfind("later ", 0) == 0) later.push_back(line);
  }
  EXPECT_EQ(later, (Trace{"later 1", "later 4", "later 5"}));
  EXPECT_EQ(routines.size(), 12u);
  for (const auto& line : routines) EXPECT_TRUE(line == "routine 1" || line == "routine 4" || line == "routine 5");
}

// --- cached world poses

TEST_F(WorldTest, ACachedWorldPoseFollowsEveryLaterChangeAlongItsParentChain) {
  SceneObject& top = world.Create("Top");
  SceneObject& middle = top.CreateChild("Middle");
  SceneObject& leaf = middle.CreateChild("Leaf");
  SceneObject& other = world.Create("Other");
  middle.GetTransform().SetLocalPosition({0, 1, 0});
  leaf.GetTransform().SetLocalPosition({0, 0, 1});
  Transform& t = leaf.GetTransform();
  // Reading here fills the cache with 0,1,0 plus 0,0,1; without this read the following move would
  // have no outdated value to expose.
  EXPECT_EQ(t.Position(), Vec3(0, 1, 1));

  const auto leafVersion = t.Version();
  top.GetTransform().SetLocalPosition({10, 0, 0});
  EXPECT_EQ(t.Position(), Vec3(10, 1, 1));
  EXPECT_GT(t.Version(), leafVersion) << "an ancestor's move counts as a change of the leaf";

  top.GetTransform().SetLocalScale({2, 2, 2});
  top.GetTransform().Rotate({0, 90, 0}, Space::World);
  // The leaf's offset from Top is 0,1,1; the scale doubles it to 0,2,2, then the rotation turns it
  // and Top's position is added.
  const Vec3 expected = Vec3(10, 0, 0) + Math::FromEuler({0, 90, 0}) * Vec3(0, 2, 2);
  EXPECT_NEAR(glm::distance(t.Position(), expected), 0.0f, 1e-5f);
  EXPECT_NEAR(t.LossyScale().x, 2.0f, 1e-6f);

  // A change below does not reach up.
  const auto middleVersion = middle.GetTransform().Version();
  t.SetLocalPosition({0, 0, 0});
  EXPECT_EQ(middle.GetTransform().Version(), middleVersion);

  // Moving to another parent, keeping the local values, or keeping the world pose.
  other.GetTransform().SetPosition({0, -5, 0});
  t.SetLocalPosition({1, 0, 0});
  leaf.SetParent(&other, false);
  EXPECT_EQ(t.Position(), Vec3(1, -5, 0));
  other.GetTransform().SetPosition({0, -6, 0});
  EXPECT_EQ(t.Position(), Vec3(1, -6, 0));
  leaf.SetParent(&middle, true);
  EXPECT_NEAR(glm::distance(t.Position(), Vec3(1, -6, 0)), 0.0f, 1e-4f);
  top.GetTransform().SetPosition({0, 0, 0});
  // Computes the position afresh from the parent and the local value, so a cached pose left over
  // from before the move would differ.
  EXPECT_NEAR(glm::distance(t.Position(), middle.GetTransform().TransformPoint(t.LocalPosition())), 0.0f, 1e-5f);
}
