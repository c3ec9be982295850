// Ports, listeners and chains: firing order, the snapshot rule, removal, and how a chain
// stops at a failing action or an exception.

#include <gtest/gtest.h>

#include "core/base/Ports.h"
#include "core/components/StartHandler.h"
#include "engine/Guid.h"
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

struct Counter {
  std::vector<std::string>* log;
  std::string name;
  void Hit() { log->push_back(name); }
};

class PortsTest : public Testing::WorldTest {
 protected:
  void SetUp() override { Trace().clear(); }
};

}  // namespace

TEST(OutputCorePort, FiringWithoutListenersDoesNothing) {
  OutputCorePort port;
  EXPECT_NO_THROW(port.Invoke());
  EXPECT_EQ(port.ListenerCount(), 0u);
  EXPECT_TRUE(port.Connections.empty());
}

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
  port.RemoveListener(Callback::Bind<&Counter::Hit>(&a));  // the most recent "a" goes
  port.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));

  log.clear();
  Counter stranger{&log, "x"};
  port.RemoveListener(Callback::Bind<&Counter::Hit>(&stranger));
  port.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

TEST(OutputCorePort, ChangesMadeWhileFiringTakeEffectFromTheNextFiring) {
  std::vector<std::string> log;
  OutputCorePort port;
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

  port.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"self", "second"}));
  log.clear();
  port.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"second", "late"}));
}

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
  GraphBuilder::Connect(failing.Before, side.Execute);
  GraphBuilder::Connect(failing.OnExecuted, after.Execute);
  world.Spawn(g.Release());
  world.Step();
  EXPECT_EQ(Trace(), (std::vector<std::string>{"fire-then-fail", "side"}));
}

TEST_F(PortsTest, AnExceptionLeavesTheWholeChainIsLoggedAndTheNextFrameRuns) {
  GraphBuilder g;
  auto& update = g.Component<Core::Components::UpdateHandler>();
  auto& before = g.Action<Recorder>();
  auto& thrower = g.Action<Testing::Thrower>();
  auto& skipped = g.Action<Recorder>();
  auto& sibling = g.Action<Recorder>();
  before.label = "before";
  skipped.label = "skipped";
  sibling.label = "sibling";
  GraphBuilder::Connect(update.OnUpdate, before.Execute);
  GraphBuilder::Connect(before.OnExecuted, thrower.Execute);
  GraphBuilder::Connect(thrower.OnExecuted, skipped.Execute);
  GraphBuilder::Connect(before.OnExecuted, sibling.Execute);  // after the thrower: skipped too
  world.Spawn(g.Release());
  world.Step(2);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"before", "before"}));
  EXPECT_EQ(world.LogLines().Count("thrown by a test node"), 2u);
}
