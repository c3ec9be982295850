// The order of component callbacks through a frame and through an object's life:
// creation, enable, first frame, fixed steps, updates, late updates, disable, destroy,
// pause, and what happens when a callback throws or destroys its own object.
#include <stdexcept>

#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/SceneObject.h"
#include "support/World.h"

using namespace Vorn::Engine;
using Vorn::Testing::Recorder;
using Vorn::Testing::Trace;
using Vorn::Testing::World;
using Vorn::Testing::WorldTest;

namespace {

// Records what the application tells its systems about objects, by name, reading each
// object as it is told (so a dangling one shows up under the address sanitizer).
class WatchingSystem final : public System {
 public:
  // Filled in the order the system is told; a test clears it between phases so that each
  // comparison covers one operation.
  std::vector<std::string> events;
  void ObjectDestroyed(SceneObject& object) override { events.push_back("destroyed " + object.Name()); }
  void ObjectActivityChanged(SceneObject& object, bool active) override {
    events.push_back((active ? "active " : "inactive ") + object.Name());
  }
};

// Adds systems from inside its own per-frame hook, as a service made during a frame does.
class SpawningSystem final : public System {
 public:
  int updates = 0;
  int toAdd = 8;
  // Must be set before the first update of a system that adds others; the added ones leave it null
  // and never use it, because their count is 0.
  Application* app = nullptr;
  void Update(const Time&) override {
    ++updates;
    // The new system's count is zeroed at once, or each of the eight would add eight more through
    // a null app. The loop goes on using this object's own member after the list has grown, so a
    // system must keep its address while the list moves.
    for (; toAdd > 0; --toAdd) app->AddSystem<SpawningSystem>().toAdd = 0;
  }
};

// One fixed step per frame at this frame length.
constexpr float OneStep = 0.02f;

class LifecycleTest : public WorldTest {
 protected:
  std::shared_ptr<Trace> trace = std::make_shared<Trace>();

  // Entries of the trace that start with `prefix`.
  Trace Of(const std::string& prefix) const {
    Trace out;
    for (const auto& line : *trace) {
      // Searching backwards from position 0 can match at the start alone, so this is a prefix
      // test; a colon at the end of the prefix keeps a label from matching a longer one.
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    }
    return out;
  }
};

}  // namespace

TEST_F(LifecycleTest, ASpawnedHierarchyIsCreatedWholeBeforeAnyComponentIsEnabled) {
  auto root = World::Inert("Root");
  root->AddComponent<Recorder>(trace, "a");
  root->AddComponent<Recorder>(trace, "b");
  SceneObject& child = root->CreateChild("Child");
  child.AddComponent<Recorder>(trace, "c");
  child.CreateChild("Grandchild").AddComponent<Recorder>(trace, "d");

  // Two passes over the tree, parents before children and components in the order added: first
  // everything is created, then everything is enabled. An enable callback may thus rely on its
  // neighbours having been created.
  world.Spawn(std::move(root));
  EXPECT_EQ(*trace, (Trace{"a:created", "b:created", "c:created", "d:created", "a:enabled", "b:enabled", "c:enabled",
                           "d:enabled"}));
}

TEST_F(LifecycleTest, AFrameRunsFirstFrameThenFixedStepsThenUpdatesThenLateUpdates) {
  SceneObject& o = world.Create();
  o.AddComponent<Recorder>(trace, "a");
  world.Create().AddComponent<Recorder>(trace, "b");
  trace->clear();

  // Each callback goes round all components before the next callback starts, so a:update comes
  // after b:fixed and not straight after a:fixed.
  world.Step(1, OneStep);
  EXPECT_EQ(*trace, (Trace{"a:first", "b:first", "a:fixed", "b:fixed", "a:update", "b:update", "a:late", "b:late"}));
  trace->clear();
  world.Step(1, OneStep);
  EXPECT_EQ(*trace, (Trace{"a:fixed", "b:fixed", "a:update", "b:update", "a:late", "b:late"}))
      << "the first frame comes once";
}

TEST_F(LifecycleTest, TheFirstFrameComesBeforeTheFirstFixedStepEvenWhenAFrameHasSeveral) {
  world.Create().AddComponent<Recorder>(trace, "a");
  trace->clear();
  // 0.05 s holds two whole steps of 0.02 s, and first still comes once, ahead of both.
  world.Step(1, 0.05f);
  EXPECT_EQ(*trace, (Trace{"a:first", "a:fixed", "a:fixed", "a:update", "a:late"}));
}

TEST_F(LifecycleTest, AComponentAddedDuringAnUpdateGetsItsFirstFrameNextFrame) {
  SceneObject& o = world.Create();
  auto& a = o.AddComponent<Recorder>(trace, "a");
  world.Create().AddComponent<Recorder>(trace, "b");
  world.Step(1, OneStep);
  trace->clear();

  bool added = false;
  a.onUpdate = [&](Recorder& self) {
    if (added) return;
    added = true;
    self.Owner().AddComponent<Recorder>(trace, "new");
  };
  // The newcomer is created and enabled inside AddComponent, between the updates of a and b, but
  // this frame's update and late passes leave it out.
  world.Step(1, OneStep);
  EXPECT_EQ(*trace,
            (Trace{"a:fixed", "b:fixed", "a:update", "new:created", "new:enabled", "b:update", "a:late", "b:late"}))
      << "no update or late update before its first frame";
  trace->clear();
  world.Step(1, OneStep);
  EXPECT_EQ(Of("new:"), (Trace{"new:first", "new:fixed", "new:update", "new:late"}));
}

TEST_F(LifecycleTest, AnInactiveObjectIsCreatedOnlyWhenFirstActivated) {
  auto inert = World::Inert("Sleeper");
  // Switched off before the spawn, so coming into the scene does not create it; done afterwards,
  // the recorder would already have logged its creation.
  inert->SetActive(false);
  inert->AddComponent<Recorder>(trace, "s");
  SceneObject& sleeper = world.Spawn(std::move(inert));
  world.Step(3, OneStep);
  EXPECT_TRUE(trace->empty());
  EXPECT_FALSE(sleeper.GetComponent<Recorder>()->WasCreated());

  sleeper.SetActive(true);
  EXPECT_EQ(*trace, (Trace{"s:created", "s:enabled"}));
  world.Step(1, OneStep);
  EXPECT_EQ(Of("s:first").size(), 1u);

  sleeper.SetActive(false);
  sleeper.SetActive(true);
  EXPECT_EQ(Of("s:created").size(), 1u) << "creation happens once";
  EXPECT_EQ(Of("s:enabled").size(), 2u);
}

TEST_F(LifecycleTest, ADisabledComponentIsCreatedButGetsNothingElseUntilEnabled) {
  auto inert = World::Inert();
  auto& r = inert->AddComponent<Recorder>(trace, "r");
  r.SetEnabled(false);
  world.Spawn(std::move(inert));
  world.Step(2, OneStep);
  // The object is active, so creation goes ahead; the component's own flag holds back enabling and
  // what follows from it.
  EXPECT_EQ(*trace, Trace{"r:created"});

  r.SetEnabled(true);
  world.Step(1, OneStep);
  EXPECT_EQ(*trace, (Trace{"r:created", "r:enabled", "r:first", "r:fixed", "r:update", "r:late"}));
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrameAndDisablesBeforeDestroying) {
  SceneObject& o = world.Create("Doomed");
  auto& r = o.AddComponent<Recorder>(trace, "r");
  world.Step(1, OneStep);
  trace->clear();

  // Handles are taken before the frame because o and r may not be used once it has ended.
  Ref<SceneObject> handle(&o);
  Ref<Recorder> component(&r);
  // Requested in the update pass, yet the late callback still runs; disabled and destroyed follow
  // after the passes.
  r.onUpdate = [&](Recorder& self) { self.App()->Destroy(self.Owner()); };
  world.Step(1, OneStep);
  EXPECT_EQ(*trace, (Trace{"r:fixed", "r:update", "r:late", "r:disabled", "r:destroyed"}));
  EXPECT_FALSE(handle);
  EXPECT_FALSE(component);
  EXPECT_EQ(world.GetScene().RootCount(), 0u);
}

TEST_F(LifecycleTest, DestroyImmediateRunsDisableAndDestroyAtOnceForTheWholeHierarchy) {
  SceneObject& root = world.Create("Root");
  root.AddComponent<Recorder>(trace, "root");
  SceneObject& child = root.CreateChild("Child");
  child.AddComponent<Recorder>(trace, "child");
  trace->clear();
  Ref<SceneObject> childHandle(&child);

  world.App().DestroyImmediate(root);
  // The whole tree is disabled before anything in it is destroyed, so neither recorder is
  // destroyed while the other is still enabled.
  EXPECT_EQ(*trace, (Trace{"root:disabled", "child:disabled", "root:destroyed", "child:destroyed"}));
  EXPECT_FALSE(childHandle);
  world.Step();
  EXPECT_EQ(trace->size(), 4u);
}

TEST_F(LifecycleTest, AnObjectThatWasNeverCreatedIsDestroyedWithoutCallbacks) {
  SceneObject& o = world.Create();
  // Goes before AddComponent: on an active object the recorder would be created at once, and its
  // destruction would then be logged.
  o.SetActive(false);
  o.AddComponent<Recorder>(trace, "r");
  world.App().DestroyImmediate(o);
  EXPECT_TRUE(trace->empty());
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
  SceneObject& o = world.Create();
  auto& r = o.AddComponent<Recorder>(trace, "r");
  trace->clear();
  world.App().Destroy(r);
  world.App().Destroy(r);  // twice is harmless
  // The request is only noted so far. The component has not had a frame yet, so it still gets its
  // first one in full, and the two requests end in a single disabled and destroyed pair.
  EXPECT_TRUE(r.IsAlive());
  world.Step(1, OneStep);
  EXPECT_EQ(*trace, (Trace{"r:first", "r:fixed", "r:update", "r:late", "r:disabled", "r:destroyed"}));
  EXPECT_TRUE(o.IsAlive());
  EXPECT_EQ(o.ComponentCount(), 1u);
}

TEST_F(LifecycleTest, UnloadingASceneDisablesThenDestroysItsObjects) {
  Scene& other = world.App().CreateScene("Other");
  other.CreateObject("A").AddComponent<Recorder>(trace, "a");
  SceneObject& b = other.CreateObject("B");
  b.AddComponent<Recorder>(trace, "b");
  b.CreateChild("B1").AddComponent<Recorder>(trace, "b1");
  world.Create("Stays").AddComponent<Recorder>(trace, "stays");
  trace->clear();

  world.App().UnloadScene(other);
  EXPECT_EQ(world.App().FindScene("Other"), nullptr);
  for (const std::string label : {"a", "b", "b1"}) {
    SCOPED_TRACE(label);
    const auto disabled = std::find(trace->begin(), trace->end(), label + ":disabled");
    const auto destroyed = std::find(trace->begin(), trace->end(), label + ":destroyed");
    // Both entries must be present before their order means anything: a missing destroyed entry
    // would be the end iterator, which compares greater than a found one.
    ASSERT_NE(disabled, trace->end());
    ASSERT_NE(destroyed, trace->end());
    EXPECT_LT(disabled, destroyed);
  }
  EXPECT_TRUE(Of("stays:").empty());
  world.Step(1, OneStep);
  // Its first frame ever: first, fixed, update and late.
  EXPECT_EQ(Of("stays:").size(), 4u);
}

TEST_F(LifecycleTest, QuitDisablesThenDestroysEverythingAndStopsTheLoop) {
  world.Create("A").AddComponent<Recorder>(trace, "a");
  world.Step(1, OneStep);
  trace->clear();

  world.App().Quit();
  EXPECT_EQ(*trace, (Trace{"a:disabled", "a:destroyed"}));
  EXPECT_TRUE(world.App().HasQuit());
  EXPECT_EQ(world.App().SceneCount(), 0u);
  const auto frames = world.App().GetTime().FrameCount();
  // Once the application has quit, steps no longer count frames, and the second Quit below finds
  // nothing left to tear down.
  world.Step(3);
  EXPECT_EQ(world.App().GetTime().FrameCount(), frames);
  world.App().Quit();
  EXPECT_EQ(trace->size(), 2u);
}

TEST_F(LifecycleTest, PauseReportsItsFlagToLiveComponentsOnly) {
  world.Create("A").AddComponent<Recorder>(trace, "a");
  SceneObject& off = world.Create("Off");
  off.AddComponent<Recorder>(trace, "off");
  // Off was created and enabled first, then disabled, so it is left out for being inactive and not
  // for never having been created.
  off.SetActive(false);
  trace->clear();

  world.App().SetPaused(true);
  EXPECT_TRUE(world.App().IsPaused());
  world.App().SetPaused(false);
  EXPECT_FALSE(world.App().IsPaused());
  EXPECT_EQ(*trace, (Trace{"a:paused", "a:resumed"}));
}

TEST_F(LifecycleTest, AnExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
  SceneObject& o = world.Create("Thrower");
  auto& thrower = o.AddComponent<Recorder>(trace, "t");
  world.Create("Other").AddComponent<Recorder>(trace, "o");
  world.Step(1, OneStep);
  trace->clear();

  // The hook throws in both frames: two lines with boom, and two error lines in all, so one report
  // per throw and nothing else at that level.
  thrower.onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
  world.Step(2, OneStep);
  EXPECT_EQ(Of("o:update").size(), 2u);
  EXPECT_EQ(Of("t:late").size(), 2u) << "the thrower's later callbacks still run";
  EXPECT_EQ(world.LogLines().Count("boom"), 2u);
  EXPECT_TRUE(world.LogLines().Contains("update of"));
  EXPECT_TRUE(world.LogLines().Contains("'Thrower'"));
  EXPECT_EQ(world.LogLines().Texts(LogLevel::Error).size(), 2u);
}

TEST_F(LifecycleTest, AnExceptionDuringCreationIsLoggedAndTheRestOfTheHierarchyComesAlive) {
  auto root = World::Inert("Root");
  auto& bad = root->AddComponent<Recorder>(trace, "bad");
  // Whether bad itself is enabled afterwards is left open; the test asks that the component after
  // it be enabled and updated.
  bad.onCreated = [](Recorder&) { throw std::runtime_error("turretView is not set"); };
  root->AddComponent<Recorder>(trace, "good");
  SceneObject& live = world.Spawn(std::move(root));
  EXPECT_TRUE(world.LogLines().Contains("turretView is not set"));
  EXPECT_TRUE(live.IsAlive());
  EXPECT_NE(std::find(trace->begin(), trace->end(), "good:enabled"), trace->end());
  world.Step(1, OneStep);
  EXPECT_EQ(Of("good:update").size(), 1u);
}

TEST_F(LifecycleTest, AnObjectCanDestroyItselfInItsOwnCallback) {
  SceneObject& self = world.Create("Self");
  auto& r = self.AddComponent<Recorder>(trace, "self");
  auto& sibling = self.AddComponent<Recorder>(trace, "sibling");
  world.Create("Other").AddComponent<Recorder>(trace, "other");
  world.Step(1, OneStep);
  trace->clear();
  (void)sibling;

  // The whole object goes in the middle of the update pass: sibling loses its update and late,
  // self its late, and other goes on as usual. Nothing may touch r or sibling after this step.
  r.onUpdate = [](Recorder& me) { me.App()->DestroyImmediate(me.Owner()); };
  world.Step(1, OneStep);
  EXPECT_EQ(*trace, (Trace{"self:fixed", "sibling:fixed", "other:fixed", "self:update", "self:disabled",
                           "sibling:disabled", "self:destroyed", "sibling:destroyed", "other:update", "other:late"}));
  world.Step(1, OneStep);
  // Fixed, update and late in each of two frames make six.
  EXPECT_EQ(Of("other:").size(), 6u);
}

TEST_F(LifecycleTest, AnObjectThatDestroysItselfAndThenThrowsIsStillReported) {
  SceneObject& self = world.Create("Self");
  auto& r = self.AddComponent<Recorder>(trace, "self");
  world.Create("Other").AddComponent<Recorder>(trace, "other");
  world.Step(1, OneStep);
  // The exception leaves a callback whose component and owner are already destroyed, so the report
  // cannot count on a live object.
  r.onUpdate = [](Recorder& me) {
    me.App()->DestroyImmediate(me.Owner());
    throw std::runtime_error("after destruction");
  };
  world.Step(1, OneStep);
  EXPECT_TRUE(world.LogLines().Contains("after destruction"));
  EXPECT_EQ(Of("other:update").size(), 2u);
}

TEST_F(LifecycleTest, DestroyingInsideADestroyCallbackDoesNotRepeatCallbacks) {
  SceneObject& root = world.Create("Root");
  auto& r = root.AddComponent<Recorder>(trace, "root");
  root.CreateChild("Child").AddComponent<Recorder>(trace, "child");
  r.onDestroyed = [](Recorder& me) {
    Application* app = me.App();
    Ref<SceneObject> owner(&me.Owner());
    // This nested call meets a destruction already under way. It must end with the handle empty,
    // while the outer call neither repeats root's callbacks nor tells the child twice.
    app->DestroyImmediate(*owner);  // frees `me` as well
    EXPECT_FALSE(owner);
    if (owner) app->Destroy(*owner);
  };
  trace->clear();
  world.App().DestroyImmediate(root);
  world.Step();
  EXPECT_EQ(Of("root:destroyed").size(), 1u);
  EXPECT_EQ(Of("child:destroyed").size(), 1u);
  EXPECT_EQ(Of("child:disabled").size(), 1u);
}

TEST_F(LifecycleTest, DisablingInsideAnUpdateSkipsTheLaterCallbacksOfThatFrame) {
  SceneObject& o = world.Create();
  auto& a = o.AddComponent<Recorder>(trace, "a");
  auto& b = world.Create().AddComponent<Recorder>(trace, "b");
  world.Step(1, OneStep);
  trace->clear();
  // b has had its fixed step but not its update; disabling it logs at once and removes it from the
  // rest of this frame, late included.
  a.onUpdate = [&](Recorder&) { b.SetEnabled(false); };
  world.Step(1, OneStep);
  EXPECT_EQ(*trace, (Trace{"a:fixed", "b:fixed", "a:update", "b:disabled", "a:late"}));
}

TEST_F(LifecycleTest, ASystemAddedDuringASystemPassJoinsItWithoutDisturbingIt) {
  auto& first = world.App().AddSystem<SpawningSystem>();
  first.app = &world.App();
  world.Step(2, OneStep);
  // Took part once per frame: growth of the list neither skipped it nor ran it twice.
  EXPECT_EQ(first.updates, 2);
  // The list grew from inside the walk (and moved in memory); each system added there
  // ran in that same pass and in the next one.
  EXPECT_EQ(world.App().GetSystem<SpawningSystem>()->updates, 2);
}

TEST_F(LifecycleTest, SystemsHearOnlyAboutObjectsThatStillExist) {
  auto& system = world.App().AddSystem<WatchingSystem>();
  EXPECT_EQ(world.App().GetSystem<WatchingSystem>(), &system);

  // A child that destroys itself while the hierarchy comes alive.
  auto root = World::Inert("Root");
  auto& suicidal = root->CreateChild("Short").AddComponent<Recorder>(trace, "short");
  // Short dies while being enabled. Activity is reported after the hierarchy has come alive, so
  // Short is not reported active; only its destruction is.
  suicidal.onEnabled = [](Recorder& me) { me.App()->DestroyImmediate(me.Owner()); };
  root->CreateChild("Long").AddComponent<Recorder>(trace, "long");
  SceneObject& live = world.Spawn(std::move(root));
  EXPECT_EQ(system.events, (std::vector<std::string>{"destroyed Short", "active Root", "active Long"}));

  // A child that destroys itself while its parent is deactivated.
  system.events.clear();
  auto& second = live.CreateChild("Second").AddComponent<Recorder>(trace, "second");
  second.onDisabled = [](Recorder& me) { me.App()->DestroyImmediate(me.Owner()); };
  system.events.clear();
  live.SetActive(false);
  EXPECT_EQ(system.events, (std::vector<std::string>{"destroyed Second", "inactive Root", "inactive Long"}));

  // A child destroyed by its parent's destroy callback.
  live.SetActive(true);
  auto& parentRecorder = live.AddComponent<Recorder>(trace, "root");
  parentRecorder.onDestroyed = [](Recorder& me) {
    // Long is still attached when the parent's destroy callback runs. Destroying it there must
    // leave one destroyed event, although the teardown of Root covers it too.
    if (SceneObject* child = me.Owner().FindChild("Long")) me.App()->DestroyImmediate(*child);
  };
  system.events.clear();
  world.App().DestroyImmediate(live);
  EXPECT_EQ(system.events, (std::vector<std::string>{"destroyed Long", "destroyed Root"}));
}

TEST_F(LifecycleTest, QuitFromInsideAnUpdateEndsTheFrameSafely) {
  auto& quitter = world.Create("Quitter").AddComponent<Recorder>(trace, "q");
  world.Create("Other").AddComponent<Recorder>(trace, "o");
  world.Step(1, OneStep);
  trace->clear();
  // The teardown runs inside the update pass, object by object: q is disabled and destroyed before
  // o is disabled. o gets no update, and neither gets a late one.
  quitter.onUpdate = [](Recorder& me) { me.App()->Quit(); };
  world.Step(1, OneStep);
  EXPECT_EQ(*trace,
            (Trace{"q:fixed", "o:fixed", "q:update", "q:disabled", "q:destroyed", "o:disabled", "o:destroyed"}));
  EXPECT_TRUE(world.App().HasQuit());
}

TEST_F(LifecycleTest, ADestroyCallbackMayUnloadItsOwnSceneOrQuitWhileTheSceneUnloads) {
  // One row per pairing of an outer operation with a call made from the destroy callback:
  // quitFirst picks the outer one, during is the inner one.
  struct Case {
    const char* name;
    void (*during)(Recorder&, Scene&);
    bool quitFirst;
  };
  const Case cases[] = {
      {"unload the scene again", [](Recorder& me, Scene& scene) { me.App()->UnloadScene(scene); }, false},
      {"quit during unload", [](Recorder& me, Scene&) { me.App()->Quit(); }, false},
      {"quit during quit", [](Recorder& me, Scene&) { me.App()->Quit(); }, true},
      {"unload during quit", [](Recorder& me, Scene& scene) { me.App()->UnloadScene(scene); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs its own world, since an application that has quit runs no further.
    World fresh;
    auto t = std::make_shared<Trace>();
    Scene& scene = fresh.App().CreateScene("Doomed");
    auto& first = scene.CreateObject("First").AddComponent<Recorder>(t, "first");
    scene.CreateObject("Second").AddComponent<Recorder>(t, "second");
    scene.CreateObject("Third").AddComponent<Recorder>(t, "third");
    // Only First makes the inner call; whichever of the two calls reaches Second and Third, they
    // must be destroyed too.
    first.onDestroyed = [&scene, during = c.during](Recorder& me) { during(me, scene); };
    if (c.quitFirst) {
      fresh.App().Quit();
    } else {
      fresh.App().UnloadScene(scene);
    }
    EXPECT_EQ(fresh.App().FindScene("Doomed"), nullptr);
    for (const std::string label : {"first", "second", "third"}) {
      // Exactly one: 0 would mean an object was lost between the two calls, 2 that both tore it
      // down.
      EXPECT_EQ(std::count(t->begin(), t->end(), label + ":destroyed"), 1) << label;
    }
  }
}
