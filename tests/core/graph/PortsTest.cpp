// Ports, listeners and chains: firing order, the snapshot rule, removal, how a chain
// stops at a failing action or an exception, and how a throwing listener spares its
// siblings.

#include <algorithm>
#include <mutex>

#include <gtest/gtest.h>

#include "core/base/CoreEntity.h"
#include "core/base/NodeBuilder.h"
#include "core/base/Ports.h"
#include "core/components/StartHandler.h"
#include "core/components/UpdateHandler.h"
#include "engine/runtime/Guid.h"
#include "support/Graph.h"
#include "support/TestNodes.h"
#include "support/World.h"

using namespace Vorn;
using Core::Base::Callback;
using Core::Base::InputCorePort;
using Core::Base::OutputCorePort;
using Testing::GraphBuilder;
using Testing::Recorder;
using Testing::Trace;

namespace {

// Logs its name when hit, so several counters sharing one log show the order in which a port ran
// them. A callback bound to a counter refers to it by address, so the counter and the log must
// both outlive every firing of the port.
struct Counter {
  std::vector<std::string>* log;
  std::string name;
  void Hit() { log->push_back(name); }
};

// Takes its own node out of its entity while it runs.
class SelfRemover final : public Core::Base::CoreAction {
 public:
  // Action uses this without checking it, so the node can only run in a graph where the injection
  // has succeeded.
  Core::Base::Injected<Core::Base::CoreEntity> entity;

  static void Reflect(Core::Base::NodeBuilder<SelfRemover>& t) {
    t.Name("Vorn.Tests.Ports.SelfRemover").Base<Core::Base::CoreAction>();
    t.Field("entity", &SelfRemover::entity);
  }

 protected:
  // The trace entry comes before the removal, so it shows that the action ran. It returns true, so
  // when the chain stops after this node the cause is the removal and not a failed action.
  bool Action() override {
    Trace().push_back("remover");
    entity->RemoveNode(this);
    return true;
  }
};

// Uses an injected handler that the graph does not have.
class UsesUpdate final : public Core::Base::CoreAction {
 public:
  // The one test that uses this node builds a graph with a StartHandler only, so nothing can fill
  // this field.
  Core::Base::Injected<Core::Components::UpdateHandler> handler;

  static void Reflect(Core::Base::NodeBuilder<UsesUpdate>& t) {
    t.Name("Vorn.Tests.Ports.UsesUpdate").Base<Core::Base::CoreAction>();
    t.Field("handler", &UsesUpdate::handler);
  }

 protected:
  // Reaching through the unset handler is the point here: the access itself must raise the
  // "handler is not set" report, so the handler is not tested first.
  bool Action() override { return handler->OnUpdate.ListenerCount() > 0; }
};

class PortsTest : public Testing::WorldTest {
 protected:
  static void SetUpTestSuite() {
    static std::once_flag once;
    // The registry is global to the process, while suite set-up can run again when the tests are
    // repeated in one process. The flag keeps the two types from being added twice.
    std::call_once(once, [] {
      auto& registry = Engine::Reflection::Registry::Global();
      registry.Add<SelfRemover>();
      registry.Add<UsesUpdate>();
    });
  }
  // Trace() is shared by the tests and by the nodes they run, so entries left by an earlier test
  // would break the exact comparisons below.
  void SetUp() override { Trace().clear(); }
};

}  // namespace

TEST(OutputCorePort, FiringWithoutListenersDoesNothing) {
  OutputCorePort port;
  EXPECT_NO_THROW(port.Invoke());
  EXPECT_EQ(port.ListenerCount(), 0u);
  EXPECT_TRUE(port.Connections.empty());
}

// The list is not a set: the same callback may stand in it more than once, and each entry is run
// and removed on its own.
TEST(OutputCorePort, ListenersRunInTheOrderTheyWereAddedAndDuplicatesRunTwice) {
  std::vector<std::string> log;
  Counter a{&log, "a"}, b{&log, "b"};
  OutputCorePort port;
  port.AddListener(Callback::Bind<&Counter::Hit>(&a));
  port.AddListener(Callback::Bind<&Counter::Hit>(&b));
  port.AddListener(Callback::Bind<&Counter::Hit>(&a));
  port.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a"}));

  log.clear();
  // The callback passed here is newly bound, so it is matched by object and method. From a, b, a
  // the last entry goes and leaves a, b; taking the first one would have left b, a.
  port.RemoveListener(Callback::Bind<&Counter::Hit>(&a));  // the most recent "a" goes
  port.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));

  log.clear();
  Counter stranger{&log, "x"};
  // The method is the same but the object is not, so no entry matches and the list stays a, b.
  port.RemoveListener(Callback::Bind<&Counter::Hit>(&stranger));
  port.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

TEST(OutputCorePort, ChangesMadeWhileFiringTakeEffectFromTheNextFiring) {
  std::vector<std::string> log;
  OutputCorePort port;
  // Declared before it is assigned because the lambda has to name its own callback to remove it.
  // The lambda captures this variable by reference, so it must stay in scope while the port can
  // fire.
  Callback self;
  Counter late{&log, "late"};
  // The first listener removes itself and adds another; the second still runs now.
  self = Callback::From([&] {
    log.push_back("self");
    port.RemoveListener(self);
    port.AddListener(Callback::Bind<&Counter::Hit>(&late));
  });
  Counter second{&log, "second"};
  port.AddListener(self);
  port.AddListener(Callback::Bind<&Counter::Hit>(&second));

  // This firing runs the listeners as they stood at its start: self, then second. By its end the
  // list holds second and late, which is what the next firing runs.
  port.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"self", "second"}));
  log.clear();
  port.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"second", "late"}));
}

// The victim is taken off the list before its turn comes, yet the first firing still reaches it.
// The second firing does not, so two firings leave one entry in the log. The removing listener
// runs both times, and its second removal finds nothing.
TEST(OutputCorePort, RemovingALaterListenerWhileFiringStillRunsItThisTime) {
  std::vector<std::string> log;
  OutputCorePort port;
  Counter victim{&log, "victim"};
  port.AddListener(Callback::From([&] { port.RemoveListener(Callback::Bind<&Counter::Hit>(&victim)); }));
  port.AddListener(Callback::Bind<&Counter::Hit>(&victim));
  port.Invoke();
  port.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"victim"}));
}

TEST(InputCorePort, InvokingWithoutABoundMethodDoesNothing) {
  InputCorePort port;
  EXPECT_NO_THROW(port.Invoke());
}

// A port built without a node still gets an identifier of its own, but its parent is empty. A port
// built with a node takes that node's identifier as its parent.
TEST(CorePort, ConstructionGivesAFreshIdentifierAndTheNodesParent) {
  InputCorePort loose;
  EXPECT_TRUE(Engine::Guid::IsWellFormed(loose.PortID()));
  EXPECT_TRUE(loose.ParentID().empty());

  Recorder node;
  OutputCorePort owned(node);
  EXPECT_EQ(owned.ParentID(), node.NodeID());
  EXPECT_NE(owned.PortID(), loose.PortID());
}

TEST(CoreAction, ANewActionHasAFreshWellFormedIdentifier) {
  Recorder a, b;
  EXPECT_TRUE(Engine::Guid::IsWellFormed(a.NodeID()));
  EXPECT_NE(a.NodeID(), b.NodeID());
}

TEST_F(PortsTest, AChainRunsDepthFirstThroughEveryConnection) {
  GraphBuilder g;
  auto& start = g.Component<Core::Components::StartHandler>();
  auto& first = g.Action<Recorder>();
  auto& firstChild = g.Action<Recorder>();
  auto& second = g.Action<Recorder>();
  first.label = "first";
  firstChild.label = "first-child";
  second.label = "second";
  // Both branches hang on the same port in the order first, second. The child wired below first
  // must run between them; going level by level would give first, second, first-child instead.
  GraphBuilder::Connect(start.OnStart, first.Execute);
  GraphBuilder::Connect(start.OnStart, second.Execute);
  GraphBuilder::Connect(first.OnExecuted, firstChild.Execute);
  world.Spawn(g.Release());
  world.Step();
  EXPECT_EQ(Trace(), (std::vector<std::string>{"first", "first-child", "second"}));
}

TEST_F(PortsTest, AFailingActionStopsItsChainButWhatItFiredFirstHasRun) {
  GraphBuilder g;
  auto& start = g.Component<Core::Components::StartHandler>();
  auto& failing = g.Action<Testing::FireThenFail>();
  auto& side = g.Action<Recorder>();
  auto& after = g.Action<Recorder>();
  side.label = "side";
  after.label = "after";
  GraphBuilder::Connect(start.OnStart, failing.Execute);
  // Before is fired from within the failing action's own work, so side has already run when the
  // failure is known. OnExecuted is fired only after success, so the action wired to it stays out
  // of the trace.
  GraphBuilder::Connect(failing.Before, side.Execute);
  GraphBuilder::Connect(failing.OnExecuted, after.Execute);
  world.Spawn(g.Release());
  world.Step();
  EXPECT_EQ(Trace(), (std::vector<std::string>{"fire-then-fail", "side"}));
}

TEST_F(PortsTest, AThrowingListenerIsReportedWithItsPlaceAndItsSiblingsStillRun) {
  GraphBuilder g("Board");
  auto& update = g.Component<Core::Components::UpdateHandler>();
  auto& before = g.Action<Recorder>();
  auto& thrower = g.Action<Testing::Thrower>();
  auto& downstream = g.Action<Recorder>();
  auto& sibling = g.Action<Recorder>();
  before.label = "before";
  downstream.label = "downstream";
  sibling.label = "sibling";
  GraphBuilder::Connect(update.OnUpdate, before.Execute);
  // The thrower is wired ahead of the sibling on the same output. That port therefore has a
  // listener still to run when the exception reaches it, so it catches and reports the exception
  // itself.
  GraphBuilder::Connect(before.OnExecuted, thrower.Execute);
  GraphBuilder::Connect(thrower.OnExecuted, downstream.Execute);
  GraphBuilder::Connect(before.OnExecuted, sibling.Execute);
  world.Spawn(g.Release());
  world.Step(2);
  // What the throw cut short stays cut short; the sibling after it runs every frame.
  EXPECT_EQ(Trace(), (std::vector<std::string>{"before", "sibling", "before", "sibling"}));
  // Two frames give two errors. A third would mean that the exception had also travelled on to the
  // engine callback and been reported again there.
  const auto errors = world.LogLines().Texts(Engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 2u) << "once per frame, by the port; the engine callback saw nothing";
  const std::string& report = errors[0];
  // Each part is searched for on its own, so the test fixes what the report must say but not the
  // order or the words between. The identifiers are read from the live nodes, since they are new
  // in each run.
  for (const std::string& part :
       {"Output port OnExecuted (" + before.OnExecuted.PortID() + ")", "of node Vorn.Tests.Recorder " + before.NodeID(),
        std::string("Board"), "input port Execute (" + thrower.Execute.PortID() + ")",
        "of node Vorn.Tests.Thrower " + thrower.NodeID(), std::string("thrown by a test node"),
        std::string("the port's other listeners go on")}) {
    EXPECT_NE(report.find(part), std::string::npos) << part << " in: " << report;
  }
}

TEST_F(PortsTest, AThrowingListenerAddedInCodeSparesTheWiredOnes) {
  GraphBuilder g("Board");
  auto& start = g.Component<Core::Components::StartHandler>();
  auto& wired = g.Action<Recorder>();
  wired.label = "wired";
  GraphBuilder::Connect(start.OnStart, wired.Execute);
  // Added before the object is created, so they come before the wired connection.
  start.OnStart.AddListener(Callback::From([] { throw std::runtime_error("a code listener failed"); }));
  // With this second code listener the trace shows that the throw spares both kinds of sibling:
  // one added in code and one wired.
  start.OnStart.AddListener(Callback::From([] { Trace().push_back("code"); }));
  world.Spawn(g.Release());
  world.Step();
  EXPECT_EQ(Trace(), (std::vector<std::string>{"code", "wired"}));
  const auto errors = world.LogLines().Texts(Engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  // Listeners are counted from 1 in the report, and the throwing one was added first.
  EXPECT_NE(errors[0].find("its listener 1 (added in code) threw: a code listener failed"), std::string::npos)
      << errors[0];
  EXPECT_NE(errors[0].find("'Board'"), std::string::npos) << "the entity is found from a wired sibling";
  EXPECT_NE(errors[0].find("Output port OnStart (" + start.OnStart.PortID() + ")"), std::string::npos) << errors[0];
}

TEST_F(PortsTest, AnExceptionUnderALoneListenerLeavesTheChainToTheEngineCallbackAndTheNextFrameRuns) {
  GraphBuilder g;
  auto& update = g.Component<Core::Components::UpdateHandler>();
  auto& thrower = g.Action<Testing::Thrower>();
  auto& skipped = g.Action<Recorder>();
  skipped.label = "skipped";
  // OnUpdate has a single listener, so there is no sibling to spare and the port lets the
  // exception through. The engine callback then logs it once per frame, twice in two steps, and
  // the throw comes before the thrower's OnExecuted can fire.
  GraphBuilder::Connect(update.OnUpdate, thrower.Execute);
  GraphBuilder::Connect(thrower.OnExecuted, skipped.Execute);
  world.Spawn(g.Release());
  world.Step(2);
  EXPECT_TRUE(Trace().empty());
  EXPECT_EQ(world.LogLines().Count("thrown by a test node"), 2u);
}

TEST_F(PortsTest, AChainThatLeadsBackIntoItselfStopsWithAnErrorNamingItsPlaceAndTheFrameGoesOn) {
  GraphBuilder looper("Looper");
  auto& update = looper.Component<Core::Components::UpdateHandler>();
  auto& loop = looper.Action<Recorder>();
  loop.label = "loop";
  GraphBuilder::Connect(update.OnUpdate, loop.Execute);
  // The action's output feeds its own input, so each run starts another one inside it until the
  // depth limit ends the chain.
  GraphBuilder::Connect(loop.OnExecuted, loop.Execute);
  world.Spawn(looper.Release());
  GraphBuilder bystander("Bystander");
  auto& otherUpdate = bystander.Component<Core::Components::UpdateHandler>();
  auto& other = bystander.Action<Recorder>();
  other.label = "bystander";
  GraphBuilder::Connect(otherUpdate.OnUpdate, other.Execute);
  // The bystander is a separate object spawned after the looper, so its count shows whether the
  // frame went on past the stopped chain.
  world.Spawn(bystander.Release());

  world.Step(2);
  EXPECT_EQ(world.LogLines().Count("Chain stopped at input port Execute ("), 2u) << "once per frame";
  const auto texts = world.LogLines().Texts();
  const auto report = std::find_if(texts.begin(), texts.end(),
                                   [](const std::string& t) { return t.find("Chain stopped") != std::string::npos; });
  ASSERT_NE(report, texts.end());
  EXPECT_NE(report->find("of node Vorn.Tests.Recorder " + loop.NodeID()), std::string::npos) << *report;
  EXPECT_NE(report->find("Looper"), std::string::npos) << *report;
  EXPECT_EQ(other.count, 2) << "the rest of each frame ran";
  // The count adds up both frames. The bound is deliberately loose, so the test does not depend on
  // the exact depth limit.
  EXPECT_GT(loop.count, 1000) << "the chain ran deep before it was stopped";
}

TEST_F(PortsTest, AChainThatGoesTooDeepThroughAPortOfSeveralListenersStillUnwindsWhole) {
  // Were each port on the way back up to spare its siblings, every level would report and
  // run them again: thousands of lines for one loop.
  GraphBuilder looper("Looper");
  auto& update = looper.Component<Core::Components::UpdateHandler>();
  auto& loop = looper.Action<Recorder>();
  auto& sibling = looper.Action<Recorder>();
  loop.label = "loop";
  sibling.label = "sibling";
  GraphBuilder::Connect(update.OnUpdate, loop.Execute);
  GraphBuilder::Connect(loop.OnExecuted, loop.Execute);
  // Wired after the loop, the sibling gets its turn at each level only once the deeper run has
  // returned. The stop unwinds through all levels without resuming any, so the sibling's count
  // stays 0.
  GraphBuilder::Connect(loop.OnExecuted, sibling.Execute);
  world.Spawn(looper.Release());
  world.Step(2);
  EXPECT_EQ(world.LogLines().Texts(Engine::LogLevel::Error).size(), 2u) << "one report per frame";
  EXPECT_EQ(world.LogLines().Count("Chain stopped at input port Execute ("), 2u);
  EXPECT_EQ(sibling.count, 0);
}

TEST_F(PortsTest, AnActionThatRemovesItsOwnNodeEndsItsChainThereAndItsSiblingsStillRun) {
  GraphBuilder g("Graph");
  auto& start = g.Component<Core::Components::StartHandler>();
  auto& remover = g.Action<SelfRemover>();
  auto& after = g.Action<Recorder>();
  auto& sibling = g.Action<Recorder>();
  after.label = "after";
  sibling.label = "sibling";
  GraphBuilder::Connect(start.OnStart, remover.Execute);
  GraphBuilder::Connect(remover.OnExecuted, after.Execute);
  GraphBuilder::Connect(start.OnStart, sibling.Execute);
  // The reference is taken before Release hands the object over. The world keeps the object alive
  // afterwards, so the entity can still be inspected when the steps are done.
  auto& entity = g.Entity();
  world.Spawn(g.Release());
  world.Step(2);

  EXPECT_EQ(Trace(), (std::vector<std::string>{"remover", "sibling"}));
  // Three actions less the remover leave two. The action wired behind it is still in the entity;
  // it is merely no longer reached.
  EXPECT_EQ(entity.Actions().size(), 2u);
}

TEST_F(PortsTest, AnActionWhoseInjectionFailedSaysWhichFieldIsNotSetWhenItRuns) {
  GraphBuilder g("Hero");
  auto& start = g.Component<Core::Components::StartHandler>();
  // No UpdateHandler is added to this graph, so the injection of the action's handler field has to
  // fail while the action itself still gets its turn.
  auto& uses = g.Action<UsesUpdate>();
  GraphBuilder::Connect(start.OnStart, uses.Execute);
  world.Spawn(g.Release());
  world.Step();
  EXPECT_TRUE(world.LogLines().Contains("handler is not set")) << ::testing::PrintToString(world.LogLines().Texts());
}
