// Firing output ports where the listener block is pinned and copied: a lone listener that
// outlives its own removal, growth during a firing, and connections to an action that has
// been removed.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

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

TEST_F(FiringTest, AListenerThatRemovesItselfStaysAliveUntilItsCallReturns) {
  // The removed registration owns the callable; the firing must keep it until it is done.
  Callback self;
  auto canary = std::make_shared<std::string>("alive");
  self = Callback::From([&, canary] {
    port.RemoveListener(self);
    self = Callback();
    trace.push_back(*canary);
  });
  canary.reset();
  port.AddListener(self);

  EXPECT_EQ(FireAndTake(), (Trace{"alive"}));
  EXPECT_EQ(port.ListenerCount(), 0u);
  EXPECT_EQ(FireAndTake(), Trace{});
}

TEST_F(FiringTest, ManyAdditionsDuringOneFiringGrowTheListWithoutDisturbingIt) {
  Probe& a = Make("a");
  Probe& b = Make("b");
  std::vector<Probe*> added;
  for (int i = 0; i < 40; ++i) added.push_back(&Make("n" + std::to_string(i)));
  a.then = [&] {
    for (Probe* p : added) port.AddListener(p->AsListener());
  };
  port.AddListener(a.AsListener());
  port.AddListener(b.AsListener());

  EXPECT_EQ(FireAndTake(), (Trace{"a", "b"}));
  a.then = nullptr;
  Trace expected{"a", "b"};
  for (Probe* p : added) expected.push_back(p->name);
  EXPECT_EQ(FireAndTake(), expected);
}

// A wired listener is the target port itself and is held apart while it is the only one;
// the snapshot rule must hold as the list moves between that form and a full list.
TEST_F(FiringTest, TheSnapshotRuleHoldsAsAWiredListenerJoinsAndLeavesAFullList) {
  InputCorePort wired;
  Probe& late = Make("late");
  Probe& other = Make("other");
  int stage = 0;
  wired.InvokeAction = Callback::From([&] {
    trace.push_back("wired");
    if (stage == 0) port.AddListener(late.AsListener());  // lone wired listener -> a list
    if (stage == 1) port.RemoveListener(late.AsListener());
  });
  port.InvocationList.Add(wired);
  ASSERT_EQ(port.ListenerCount(), 1u);

  EXPECT_EQ(FireAndTake(), (Trace{"wired"})) << "added during the firing: not run in it";
  stage = 1;
  EXPECT_EQ(FireAndTake(), (Trace{"wired", "late"})) << "removed during the firing: still run in it";
  stage = 2;
  EXPECT_EQ(FireAndTake(), (Trace{"wired"}));

  // Back to one wired listener after the list held others; a second wired one joins.
  port.AddListener(other.AsListener());
  port.RemoveListener(other.AsListener());
  InputCorePort second;
  second.InvokeAction = Callback::From([&] { trace.push_back("second"); });
  port.InvocationList.Add(second);
  EXPECT_EQ(FireAndTake(), (Trace{"wired", "second"}));
  port.InvocationList.RemoveAll(wired);
  EXPECT_EQ(FireAndTake(), (Trace{"second"}));
  EXPECT_EQ(port.ListenerCount(), 1u);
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
  static void Connect(RecordingStep& from, RecordingStep& to) { from.OnExecuted.Connect(to.Execute); }

  Trace trace;
};

TEST_F(WiredChainTest, AnActionRemovedFromItsEntityIsNoLongerReachedThroughItsConnection) {
  auto object = Testing::World::Inert("Graph");
  auto& entity = object->AddComponent<CoreEntity>();
  RecordingStep& first = Step(entity, "first");
  RecordingStep& second = Step(entity, "second");
  Connect(first, second);
  world.Spawn(std::move(object));
  InputCorePort& head = first.Execute;

  entity.RemoveNode(&second);
  head.Invoke();
  EXPECT_EQ(trace, (Trace{"first"}));
}

}  // namespace
}  // namespace Vorn::Core::Base
