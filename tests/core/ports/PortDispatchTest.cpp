// Firing output ports: the listener list a firing runs, changes made while it runs,
// removal of repeated registrations, and the depth-first order of wired chains.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/base/CoreAction.h"
#include "core/base/CoreEntity.h"
#include "core/base/Extensions.h"
#include "core/base/Ports.h"
#include "engine/reflection/Registry.h"
#include "support/World.h"

namespace Vorn::Core::Base {
namespace {

using Trace = std::vector<std::string>;

// A listener that records its name and then does whatever the test asks of it.
struct Probe {
  Trace* trace = nullptr;
  std::string name;
  std::function<void()> then;
  void Run() {
    trace->push_back(name);
    if (then) then();
  }
  Callback AsListener() { return Callback::Bind<&Probe::Run>(this); }
};

class FiringTest : public ::testing::Test {
 protected:
  Probe& Make(const std::string& name) {
    probes.push_back(std::make_unique<Probe>(Probe{&trace, name, {}}));
    return *probes.back();
  }
  Trace FireAndTake() {
    trace.clear();
    port.Invoke();
    return trace;
  }

  Trace trace;
  OutputCorePort port;
  std::vector<std::unique_ptr<Probe>> probes;
};

TEST_F(FiringTest, AFiringWithNoListenersDoesNothing) {
  EXPECT_NO_THROW(port.Invoke());
  EXPECT_EQ(port.ListenerCount(), 0u);
}

TEST_F(FiringTest, AListenerThatRemovesItselfStillLetsTheLaterOnesRunAndIsGoneNextTime) {
  Probe& a = Make("a");
  Probe& b = Make("b");
  Probe& c = Make("c");
  a.then = [&] { port.RemoveListener(a.AsListener()); };
  for (Probe* p : {&a, &b, &c}) port.AddListener(p->AsListener());

  EXPECT_EQ(FireAndTake(), (Trace{"a", "b", "c"}));
  EXPECT_EQ(FireAndTake(), (Trace{"b", "c"}));
}

TEST_F(FiringTest, ChangesMadeWhileFiringTakeEffectFromTheNextFiring) {
  Probe& a = Make("a");
  Probe& b = Make("b");
  Probe& c = Make("c");
  Probe& d = Make("d");
  // a adds d and removes c, which has not run yet in this firing.
  a.then = [&] {
    port.AddListener(d.AsListener());
    port.RemoveListener(c.AsListener());
  };
  for (Probe* p : {&a, &b, &c}) port.AddListener(p->AsListener());

  EXPECT_EQ(FireAndTake(), (Trace{"a", "b", "c"}));
  a.then = nullptr;
  EXPECT_EQ(FireAndTake(), (Trace{"a", "b", "d"}));
}

TEST_F(FiringTest, ANestedFiringOfTheSamePortRunsTheListAsItStoodWhenItBegan) {
  Probe& a = Make("a");
  Probe& b = Make("b");
  Probe& late = Make("late");
  bool nested = false;
  // The outer firing's a adds a listener, then fires the port again from inside.
  a.then = [&] {
    if (nested) return;
    nested = true;
    port.AddListener(late.AsListener());
    port.Invoke();
  };
  port.AddListener(a.AsListener());
  port.AddListener(b.AsListener());

  EXPECT_EQ(FireAndTake(), (Trace{"a", "a", "b", "late", "b"}));
  EXPECT_EQ(FireAndTake(), (Trace{"a", "b", "late"}));
}

TEST_F(FiringTest, RemovalTakesTheMostRecentEqualRegistration) {
  struct Case {
    const char* what;
    std::vector<std::string> added;
    std::vector<std::string> removed;
    Trace fired;
  };
  const std::vector<Case> cases = {
      {"twice registered runs twice", {"x", "x"}, {}, {"x", "x"}},
      {"removing once leaves one", {"x", "x"}, {"x"}, {"x"}},
      {"the later of two equal ones goes", {"x", "y", "x"}, {"x"}, {"x", "y"}},
      {"removing what is not there changes nothing", {"x", "y"}, {"z"}, {"x", "y"}},
      {"removing more often than added empties it", {"x"}, {"x", "x"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OutputCorePort local;
    Trace fired;
    std::vector<std::unique_ptr<Probe>> owned;
    auto probeFor = [&](const std::string& name) -> Probe& {
      for (auto& p : owned) {
        if (p->name == name) return *p;
      }
      owned.push_back(std::make_unique<Probe>(Probe{&fired, name, {}}));
      return *owned.back();
    };
    for (const auto& name : c.added) local.AddListener(probeFor(name).AsListener());
    for (const auto& name : c.removed) local.RemoveListener(probeFor(name).AsListener());
    local.Invoke();
    EXPECT_EQ(fired, c.fired);
  }
}

TEST_F(FiringTest, AThrowingListenerLeavesTheFiringAndThePortKeepsWorking) {
  Probe& a = Make("a");
  Probe& b = Make("b");
  Probe& c = Make("c");
  b.then = [] { throw std::runtime_error("boom"); };
  for (Probe* p : {&a, &b, &c}) port.AddListener(p->AsListener());

  trace.clear();
  EXPECT_THROW(port.Invoke(), std::runtime_error);
  EXPECT_EQ(trace, (Trace{"a", "b"}));

  // The list must not stay pinned by the abandoned firing: changes still apply.
  b.then = nullptr;
  port.RemoveListener(a.AsListener());
  EXPECT_EQ(FireAndTake(), (Trace{"b", "c"}));
}

// --- wired chains

class RecordingStep final : public CoreAction {
 public:
  Trace* trace = nullptr;
  std::string name;
  bool succeeds = true;

  static void Reflect(Engine::Reflection::TypeBuilder<RecordingStep>& t) {
    t.Name("Vorn.Core.Base.Tests.RecordingStep").Base<CoreAction>();
  }

 protected:
  bool Action() override {
    trace->push_back(name);
    return succeeds;
  }
};

class WiredChainTest : public Testing::WorldTest {
 protected:
  static void SetUpTestSuite() {
    static std::once_flag once;
    std::call_once(once, [] { Engine::Reflection::Registry::Global().Add<RecordingStep>(); });
  }

  RecordingStep& Step(CoreEntity& entity, const std::string& name) {
    auto step = std::make_shared<RecordingStep>();
    step->trace = &trace;
    step->name = name;
    CoreNodeExtensions::RefreshPortsParent(*step);
    entity.Actions().push_back(step);
    return *step;
  }
  static void Connect(RecordingStep& from, RecordingStep& to) { from.OnExecuted->Connect(*to.Execute); }

  Trace trace;
};

TEST_F(WiredChainTest, TheFirstConnectionsWholeChainRunsBeforeTheSecondStartsAndAFailureStopsItsBranch) {
  auto object = Testing::World::Inert("Graph");
  auto& entity = object->AddComponent<CoreEntity>();
  RecordingStep& root = Step(entity, "root");
  RecordingStep& left = Step(entity, "left");
  RecordingStep& leftDeep = Step(entity, "left.deep");
  RecordingStep& stop = Step(entity, "stop");
  RecordingStep& afterStop = Step(entity, "after.stop");
  RecordingStep& right = Step(entity, "right");
  stop.succeeds = false;
  Connect(root, left);
  Connect(left, leftDeep);
  Connect(leftDeep, stop);
  Connect(stop, afterStop);
  Connect(root, right);
  world.Spawn(std::move(object));

  root.Execute->Invoke();
  EXPECT_EQ(trace, (Trace{"root", "left", "left.deep", "stop", "right"}));
}

TEST_F(WiredChainTest, AnActionRemovedFromItsEntityIsNoLongerReachedThroughItsConnection) {
  auto object = Testing::World::Inert("Graph");
  auto& entity = object->AddComponent<CoreEntity>();
  RecordingStep& first = Step(entity, "first");
  RecordingStep& second = Step(entity, "second");
  Connect(first, second);
  world.Spawn(std::move(object));
  std::shared_ptr<InputCorePort> head = first.Execute;

  entity.RemoveNode(&second);
  head->Invoke();
  EXPECT_EQ(trace, (Trace{"first"}));
}

}  // namespace
}  // namespace Vorn::Core::Base
