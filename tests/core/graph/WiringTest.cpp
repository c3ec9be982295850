// Wiring when a scene object is created: input ports bound to their methods, output
// ports connected in connection order, injected fields filled, and what happens to
// connections and injections that cannot be made.

#include <gtest/gtest.h>

#include "core/components/EnabledHandler.h"
#include "core/components/StartHandler.h"
#include "core/components/TransformComponent.h"
#include "core/components/UpdateHandler.h"
#include "engine/render/Camera.h"
#include "support/Graph.h"
#include "support/TestNodes.h"
#include "support/World.h"

using namespace Vorn;
using Core::Base::CoreNodeExtensions;
using Core::Base::InputCorePort;
using Core::Components::EnabledHandler;
using Core::Components::StartHandler;
using Core::Components::TransformComponent;
using Core::Components::UpdateHandler;
using Testing::GraphBuilder;
using Testing::Recorder;
using Testing::Trace;

namespace {

class WiringTest : public Testing::WorldTest {
 protected:
  // The trace is shared between tests and is compared whole, so each test has to begin with an
  // empty one.
  void SetUp() override { Trace().clear(); }
};

}  // namespace

TEST_F(WiringTest, AnEntityWithoutConnectionsWiresWithoutAnyOtherEffect) {
  GraphBuilder g;
  auto& relay = g.Component<Testing::Relay>();
  auto& action = g.Action<Recorder>();
  world.Spawn(g.Release());
  // The builder's accessors still refer to the spawned object after Release.
  EXPECT_TRUE(g.Entity().IsWired());
  EXPECT_EQ(relay.Out.ListenerCount(), 0u);
  EXPECT_EQ(action.OnExecuted.ListenerCount(), 0u);
  EXPECT_TRUE(world.LogLines().Lines().empty());
}

TEST_F(WiringTest, BoundInputPortsCallTheirMethodAndUnmarkedOnesStayUnbound) {
  GraphBuilder g;
  auto& relay = g.Component<Testing::Relay>();
  world.Spawn(g.Release());
  relay.In.Invoke();
  // No method was marked for this port, so the call does nothing and the count of one comes from
  // In alone.
  relay.Unbound.Invoke();
  EXPECT_EQ(relay.received, 1);
}

// OnEnabled fires while the object is being created, before the first step. A port without
// listeners fires into nothing, so if wiring came later the "enabled" entry would be lost. OnStart
// follows in the step.
TEST_F(WiringTest, HandlersFiringAtCreationReachListenersBecauseWiringComesFirst) {
  GraphBuilder g;
  auto& enabled = g.Component<EnabledHandler>();
  auto& start = g.Component<StartHandler>();
  auto& onEnable = g.Action<Recorder>();
  auto& onStart = g.Action<Recorder>();
  onEnable.label = "enabled";
  onStart.label = "started";
  GraphBuilder::Connect(enabled.OnEnabled, onEnable.Execute);
  GraphBuilder::Connect(start.OnStart, onStart.Execute);
  world.Spawn(g.Release());
  world.Step();
  EXPECT_EQ(Trace(), (std::vector<std::string>{"enabled", "started"}));
}

TEST_F(WiringTest, AnObjectThatStartsInactiveIsWiredWhenFirstActivated) {
  GraphBuilder g;
  auto& enabled = g.Component<EnabledHandler>();
  auto& action = g.Action<Recorder>();
  GraphBuilder::Connect(enabled.OnEnabled, action.Execute);
  // Set before spawning, so creation passes without wiring and the entity stays unwired until the
  // activation below.
  g.Object().SetActive(false);
  auto& object = world.Spawn(g.Release());
  EXPECT_FALSE(g.Entity().IsWired());
  object.SetActive(true);
  EXPECT_TRUE(g.Entity().IsWired());
  // No step has run, so both the wiring and the firing of OnEnabled took place inside SetActive,
  // in that order.
  EXPECT_EQ(action.count, 1);
}

TEST_F(WiringTest, ListenersAreAddedInConnectionOrderAndComponentsRelay) {
  GraphBuilder g;
  auto& start = g.Component<StartHandler>();
  auto& relay = g.Component<Testing::Relay>();
  auto& a = g.Action<Recorder>();
  auto& b = g.Action<Recorder>();
  a.label = "a";
  b.label = "b";
  GraphBuilder::Connect(start.OnStart, relay.In);
  // b is connected ahead of a although a was created first. The trace shows b before a, so
  // connection order decides, not the order of the actions in the entity.
  GraphBuilder::Connect(relay.Out, b.Execute);
  GraphBuilder::Connect(relay.Out, a.Execute);
  world.Spawn(g.Release());
  world.Step();
  EXPECT_EQ(Trace(), (std::vector<std::string>{"relay", "b", "a"}));
}

TEST_F(WiringTest, ConnectionsThatCannotBeBoundAreSkippedWithAWarningAndTheRestBind) {
  GraphBuilder g("Broken");
  auto& start = g.Component<StartHandler>();
  auto& relay = g.Component<Testing::Relay>();
  auto& good = g.Action<Recorder>();
  good.label = "good";
  // The entries are written straight into the list because Connect takes existing ports and could
  // not describe these targets. They cover an unknown node, an unknown port on a known node, and a
  // port of the wrong direction. FixGraph would keep the last kind, since it checks only
  // identifiers; wiring skips it.
  start.OnStart.Connections.push_back(InputCorePort::Target("missing-node", "p1"));
  start.OnStart.Connections.push_back(InputCorePort::Target(good.NodeID(), "missing-port"));
  start.OnStart.Connections.push_back(InputCorePort::Target(relay.NodeID(), relay.Out.PortID()));  // an output
  // The valid connection comes last, so it is bound only if wiring carries on past the three bad
  // ones.
  GraphBuilder::Connect(start.OnStart, good.Execute);
  world.Spawn(g.Release());
  world.Step();

  EXPECT_EQ(Trace(), (std::vector<std::string>{"good"}));
  const auto warnings = world.LogLines().Texts(Engine::LogLevel::Warning);
  // The entries are read by index below, so a wrong count has to end the test here. Warnings come
  // in connection order.
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_NE(warnings[0].find("Broken (Vorn.Core.Base.CoreEntity)"), std::string::npos);
  EXPECT_NE(warnings[0].find("missing-node"), std::string::npos);
  EXPECT_NE(warnings[1].find(good.NodeID()), std::string::npos);
  EXPECT_NE(warnings[1].find("missing-port"), std::string::npos);
  EXPECT_NE(warnings[2].find("not an input port"), std::string::npos);
}

TEST_F(WiringTest, InjectionFillsNodesEngineComponentsAndTheEntityAndLeavesOtherFields) {
  GraphBuilder g;
  auto& first = g.Component<TransformComponent>();
  // A second component of the same type makes the lookup ambiguous; the one added first must win.
  g.Component<TransformComponent>();
  auto& needs = g.Action<Testing::Needs>();
  Engine::Mesh mesh("Set by hand");
  // Set before spawning, so the check below can tell a field that injection skipped from one it
  // cleared.
  needs.mesh = &mesh;
  world.Spawn(g.Release());
  EXPECT_EQ(needs.transformComponent.Get(), &first) << "the first of two components of the type";
  EXPECT_EQ(needs.transform.Get(), &g.Object().GetTransform());
  EXPECT_EQ(needs.entity.Get(), &g.Entity());
  EXPECT_EQ(needs.mesh.Get(), &mesh) << "neither a node nor an engine component: left as it was";
  EXPECT_TRUE(world.LogLines().Texts(Engine::LogLevel::Error).empty());
}

// One way for injection to fail: build adds what provokes it to a prepared graph, and message is
// the full error text to look for in the log. The name becomes part of the test's name, so it may
// hold only characters that GoogleTest accepts there.
struct InjectionFailure {
  const char* name;
  std::function<void(GraphBuilder&)> build;
  std::string message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// the struct. Without it, a failing case would print the raw bytes of the parameter.
void PrintTo(const InjectionFailure& p, std::ostream* os) {
  *os << p.name;
}

class InjectionFailureTest : public WiringTest, public ::testing::WithParamInterface<InjectionFailure> {};

// The order of creation matters. The failing action sits between recorder, whose port must work,
// and later, whose dependency is present in the graph. If later stays empty, the cause is that
// injection stopped at the first error and not that its own component was missing.
TEST_P(InjectionFailureTest, RaisesTheExactMessageAndKeepsThePortsWired) {
  GraphBuilder g("Hero");
  auto& start = g.Component<StartHandler>();
  auto& recorder = g.Action<Recorder>();
  GetParam().build(g);
  auto& later = g.Action<Testing::Needs>();
  g.Component<TransformComponent>();
  GraphBuilder::Connect(start.OnStart, recorder.Execute);
  world.Spawn(g.Release());
  world.Step();

  EXPECT_TRUE(world.LogLines().Contains(GetParam().message)) << ::testing::PrintToString(world.LogLines().Texts());
  // Input and output ports are bound before injection starts, so the failure does not undo the
  // connection from OnStart.
  EXPECT_EQ(recorder.count, 1) << "ports bound before the failure stay bound";
  EXPECT_FALSE(later.transformComponent) << "the first error ends the wiring";
}

// The first case lacks the node altogether. In the second an UpdateHandler is present, yet a
// request for the base type CoreComponent is not satisfied by it. The third asks for an engine
// component, and its message ends with the field's name, camera, where the other two give the
// action's type. The missing space before "has" belongs to the expected text.
INSTANTIATE_TEST_SUITE_P(
    Wiring, InjectionFailureTest,
    ::testing::Values(
        InjectionFailure{"MissingNode", [](GraphBuilder& g) { g.Action<Testing::NeedsUpdate>(); },
                         "Entity Dependency Injection Failed. Entity: Hero (Vorn.Core.Base.CoreEntity)has no valid "
                         "node: Vorn.Core.Components.UpdateHandler for Action: Vorn.Tests.NeedsUpdate"},
        InjectionFailure{"AbstractBase",
                         [](GraphBuilder& g) {
                           // Gives the graph a real component, so the failure cannot be put down
                           // to there being none.
                           g.Component<UpdateHandler>();
                           g.Action<Testing::NeedsBase>();
                         },
                         "Entity Dependency Injection Failed. Entity: Hero (Vorn.Core.Base.CoreEntity)has no valid "
                         "node: Vorn.Core.Base.CoreComponent for Action: Vorn.Tests.NeedsBase"},
        InjectionFailure{"MissingEngineComponent", [](GraphBuilder& g) { g.Action<Testing::NeedsCamera>(); },
                         "Entity Dependency Injection Failed. Entity: Hero (Vorn.Core.Base.CoreEntity)has no valid "
                         "node: Vorn.Engine.Camera for Action: camera"}),
    [](const auto& info) { return std::string(info.param.name); });
