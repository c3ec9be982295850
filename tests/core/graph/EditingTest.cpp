// The editing operations and lookups the graph editing tool uses: creating and removing
// nodes with their error lines, repairing a graph, and finding nodes and ports.

#include <gtest/gtest.h>

#include "core/base/Register.h"
#include "core/components/StartHandler.h"
#include "core/components/UpdateHandler.h"
#include "engine/Register.h"
#include "support/Graph.h"
#include "support/TestNodes.h"
#include "support/World.h"

using namespace Vorn;
using Core::Base::CoreActionExtensions;
using Core::Base::CoreEntityExtensions;
using Core::Base::CoreGraphExtensions;
using Core::Base::CoreNodeExtensions;
using Core::Base::InputCorePort;
using Core::Base::OutputCorePort;
using Core::Components::StartHandler;
using Core::Components::UpdateHandler;
using Engine::Reflection::Registry;
using Testing::GraphBuilder;
using Testing::Recorder;

namespace {

// Find's result is dereferenced without a check, so the name must already be registered in the
// global registry when a test calls this.
const Engine::Reflection::TypeInfo& TypeOf(std::string_view name) {
  return *Registry::Global().Find(name);
}

class EditingTest : public Testing::WorldTest {};

}  // namespace

// Nodes are created interleaved as update, a, start, b, but are listed as update, start, a, b:
// components come first, then actions, each group in creation order.
TEST_F(EditingTest, NodesListComponentsInObjectOrderThenActionsInListOrder) {
  GraphBuilder g;
  auto& update = g.Component<UpdateHandler>();
  auto& a = g.Action<Recorder>();
  auto& start = g.Component<StartHandler>();
  auto& b = g.Action<Recorder>();
  const auto nodes = g.Entity().Nodes();
  ASSERT_EQ(nodes.size(), 4u);
  EXPECT_EQ(nodes[0], &update);
  EXPECT_EQ(nodes[1], &start);
  EXPECT_EQ(nodes[2], &a);
  EXPECT_EQ(nodes[3], &b);
  // Taking the address of both results needs Actions to return a reference. The repair test relies
  // on that when it pushes a null entry straight into the list.
  EXPECT_EQ(&g.Entity().Actions(), &g.Entity().Actions()) << "Actions is the live list itself";
  EXPECT_EQ(CoreEntityExtensions::GetCoreComponent<StartHandler>(g.Entity()), &start);
  EXPECT_TRUE(CoreEntityExtensions::HasCoreComponent<UpdateHandler>(g.Entity()));
  EXPECT_FALSE(CoreEntityExtensions::HasCoreComponent<Testing::Relay>(g.Entity()));
}

// The refused types differ in kind: one is no node, one is an action offered as a component, one
// is a component offered as an action. A refusal is a null return plus one error line, not an
// exception.
TEST_F(EditingTest, CreateNodeRefusesTypesThatAreNotNodesWithItsErrorLines) {
  GraphBuilder g;
  auto& entity = g.Entity();
  EXPECT_EQ(entity.CreateNode(TypeOf("Vorn.Tests.NotANode")), nullptr);
  EXPECT_EQ(CoreEntityExtensions::CreateCoreComponent(entity, TypeOf("Vorn.Tests.Recorder")), nullptr);
  EXPECT_EQ(CoreEntityExtensions::CreateCoreAction(entity, TypeOf("Vorn.Tests.Relay")), nullptr);
  // A type that derives from CoreAction only through another action is handed on and refused.
  EXPECT_EQ(entity.CreateNode(TypeOf("Vorn.Tests.DerivedRecorder")), nullptr);
  // The lines are compared whole and in call order, so the wording, including the backtick in
  // "Can`t", is part of the contract. Types appear by short name, without their namespace. The
  // last line carries the CreateCoreAction wording although the test called CreateNode, which
  // shows the handing on.
  EXPECT_EQ(world.LogLines().Texts(Engine::LogLevel::Error),
            (std::vector<std::string>{
                "Cant Create Node of Type: NotANode", "Can`t Create CoreComponent of Type: Recorder",
                "Can`t Create CoreAction of Type: Relay", "Can`t Create CoreAction of Type: DerivedRecorder"}));
  EXPECT_TRUE(entity.Actions().empty());
}

TEST_F(EditingTest, CreatedNodesHaveTheirPortsParentedButNothingIsWired) {
  // The object is live before it gets its entity, so the entity has been wired by the time the
  // nodes below are created.
  auto& object = world.Create("Live");
  auto& entity = object.AddComponent<Core::Base::CoreEntity>();
  auto* action = dynamic_cast<Recorder*>(entity.CreateNode(TypeOf("Vorn.Tests.Recorder")));
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->Execute.ParentID(), action->NodeID());
  EXPECT_EQ(action->OnExecuted.ParentID(), action->NodeID());
  // Invoking an input port with no bound method is silent, so the count staying at zero is the
  // visible sign that creation did not wire the node.
  action->Execute.Invoke();
  EXPECT_EQ(action->count, 0) << "a node created after wiring has no bound ports";

  // A component that was never validated has no identifier, so neither do its ports' parents.
  auto* relay = dynamic_cast<Testing::Relay*>(entity.CreateNode(TypeOf("Vorn.Tests.Relay")));
  ASSERT_NE(relay, nullptr);
  EXPECT_TRUE(relay->NodeID().empty());
  EXPECT_TRUE(relay->In.ParentID().empty());
  // Validating gives the relay an identifier, but its ports keep the empty parent they got at
  // creation. That mismatch is the damage FixGraph has to find below.
  relay->Validate();
  // Clearing here leaves only what FixGraph writes, so the whole log can be compared with a single
  // line.
  world.LogLines().Clear();
  entity.FixGraph();
  EXPECT_EQ(relay->In.ParentID(), relay->NodeID());
  EXPECT_EQ(world.LogLines().Texts(), (std::vector<std::string>{"Ports Parents Is Fixed"}));
}

TEST_F(EditingTest, RemoveNodeDestroysComponentsAtOnceAndDropsActionsFromTheList) {
  auto& object = world.Create("Live");
  auto& entity = object.AddComponent<Core::Base::CoreEntity>();
  auto* update = CoreEntityExtensions::CreateCoreComponent<UpdateHandler>(entity);
  auto* action = CoreEntityExtensions::CreateCoreAction<Recorder>(entity);
  // The reference is taken while the component is alive. After RemoveNode the raw pointer can no
  // longer be used to ask whether the component still exists, while the reference turns false.
  Engine::Ref<UpdateHandler> ref(update);
  entity.RemoveNode(update);
  EXPECT_FALSE(ref) << "destroyed at once, not at the end of the frame";
  entity.RemoveNode(action);
  EXPECT_TRUE(entity.Actions().empty());
  // This action lives on the stack and never belonged to the entity, so RemoveNode must leave it
  // alone rather than release it.
  Recorder stranger;
  entity.RemoveNode(&stranger);  // not in the list: nothing happens
  entity.RemoveNode(nullptr);
  // One line for the whole test: removing null is reported, while removing an action that is not
  // in the list is not.
  EXPECT_EQ(world.LogLines().Texts(Engine::LogLevel::Error),
            (std::vector<std::string>{"Cant remove Node. Node not found: null"}));
}

TEST_F(EditingTest, FixGraphOnASoundGraphChangesAndLogsNothing) {
  GraphBuilder g;
  auto& start = g.Component<StartHandler>();
  auto& a = g.Action<Recorder>();
  GraphBuilder::Connect(start.OnStart, a.Execute);
  g.Entity().FixGraph();
  EXPECT_TRUE(world.LogLines().Lines().empty());
  // A sound graph must not be marked as changed, or running the repair would by itself leave the
  // object looking edited.
  EXPECT_EQ(g.Entity().DirtyCount(), 0);
  EXPECT_EQ(start.OnStart.Connections.size(), 1u);
}

// One graph carries several kinds of damage at once: a target on an unknown node, a target on an
// unknown port of a real node, a port with the wrong parent, and a null action. One pass has to
// mend them all.
TEST_F(EditingTest, FixGraphRepairsEachKindOfDamageAndLogsPerOutputPort) {
  GraphBuilder g;
  auto& start = g.Component<StartHandler>();
  auto& a = g.Action<Recorder>();
  auto& b = g.Action<Recorder>();
  GraphBuilder::Connect(start.OnStart, a.Execute);
  start.OnStart.Connections.push_back(InputCorePort::Target("gone", "gone"));
  a.OnExecuted.Connections.push_back(InputCorePort::Target(b.NodeID(), "no-such-port"));
  // An entry naming an existing output port survives: only the identifier is checked.
  b.OnExecuted.Connections.push_back(InputCorePort::Target(a.NodeID(), a.OnExecuted.PortID()));
  b.Execute.SetParentID("stale");
  g.Entity().Actions().push_back(nullptr);

  g.Entity().FixGraph();
  // Port parents are mended first, then the action list, then the connections. The connection line
  // appears twice because two output ports lost an entry: OnStart of start and OnExecuted of a.
  // The stale parent and the null action give one line each.
  EXPECT_EQ(world.LogLines().Texts(),
            (std::vector<std::string>{"Ports Parents Is Fixed", "Action Graph Is Fixed", "Connection Graph Is Fixed",
                                      "Connection Graph Is Fixed"}));
  EXPECT_EQ(b.Execute.ParentID(), b.NodeID());
  // The list held a, b and the null entry; dropping the null leaves two.
  EXPECT_EQ(g.Entity().Actions().size(), 2u);
  // The size is asserted before the entry is read. The valid connection must survive the removal
  // of its bad neighbour.
  ASSERT_EQ(start.OnStart.Connections.size(), 1u);
  EXPECT_EQ(start.OnStart.Connections[0].PortID(), a.Execute.PortID());
  EXPECT_TRUE(a.OnExecuted.Connections.empty());
  EXPECT_EQ(b.OnExecuted.Connections.size(), 1u);
  // The count matches the log: one for parents, one for actions and two for connections make four.
  EXPECT_EQ(g.Entity().DirtyCount(), 4);
}

TEST_F(EditingTest, LookupsFindPortsAndNodesAsTheToolExpects) {
  GraphBuilder g;
  auto& relay = g.Component<Testing::Relay>();
  auto& recorder = g.Action<Recorder>();

  std::vector<std::string> names;
  // Only the ports are returned, in declaration order; the label and result fields of the same
  // node are left out.
  for (const auto* f : CoreNodeExtensions::GetPortsAsFields(recorder)) names.push_back(f->name);
  EXPECT_EQ(names, (std::vector<std::string>{"Execute", "OnExecuted"}));
  EXPECT_EQ(CoreNodeExtensions::GetPortsAsFields<OutputCorePort>(relay).size(), 1u);
  EXPECT_EQ(CoreNodeExtensions::GetPortsAsFields<InputCorePort>(relay).size(), 2u);

  EXPECT_EQ(&CoreNodeExtensions::GetPortByName(relay, "Out"), &relay.Out);
  // This name belongs to a member of the relay that is not a port. Lookup by name throws in that
  // case, whereas lookup by identifier below returns null for a miss.
  EXPECT_THROW(CoreNodeExtensions::GetPortByName(relay, "received"), std::invalid_argument);
  EXPECT_EQ(CoreNodeExtensions::GetPortByID(relay, relay.In.PortID()), &relay.In);
  EXPECT_EQ(CoreNodeExtensions::GetPortByID(relay, "nope"), nullptr);
  EXPECT_EQ(CoreNodeExtensions::ConvertFieldInfoToPort(relay, nullptr), nullptr);

  EXPECT_EQ(CoreGraphExtensions::FindNodeByID(g.Entity(), recorder.NodeID()), &recorder);
  EXPECT_EQ(CoreGraphExtensions::FindNodeByType<Recorder>(g.Entity()), &recorder) << "exact type, not derived";

  names.clear();
  // The counterpart of the port lookup above: the ports are missing here, and the remaining fields
  // come in order.
  for (const auto* f : CoreActionExtensions::GetParametersAsFields(recorder)) names.push_back(f->name);
  EXPECT_EQ(names, (std::vector<std::string>{"label", "result"}));
}

TEST(Registry, APortRegisteredOutOfDeclarationOrderIsRefusedAtRegistration) {
  // A bound method that is not a parameterless method of the node, or a port member of the
  // wrong type, does not compile; what the compiler cannot see is the order.
  struct Misordered final : Core::Base::CoreAction {
    // Go stands before Done in the struct, while Reflect registers Done first. When Go is
    // registered its position lies before the previous port, and that is what gets refused.
    InputCorePort Go;
    OutputCorePort Done;
    void Run() {}
    static void Reflect(Core::Base::NodeBuilder<Misordered>& t) {
      t.Name("Vorn.Tests.Misordered").Base<Core::Base::CoreAction>();
      t.Output<&Misordered::Done>("Done");
      t.Input<&Misordered::Go, &Misordered::Run>("Go");
    }
    bool Action() override { return true; }
  };
  // A separate registry keeps the failed registration away from the global one that the other
  // tests share.
  Registry local;
  Engine::RegisterAll(local);
  Core::Base::RegisterAll(local);
  try {
    local.Add<Misordered>();
    // Reached only if Add returns normally. Without it, a registry that accepted the type would
    // pass through the try block unnoticed.
    FAIL() << "registration should have been refused";
  } catch (const Engine::Reflection::RegistryError& e) {
    // The checks look for parts of the message rather than its full text: the node type, the
    // offending port and the reason.
    EXPECT_NE(std::string(e.what()).find("Vorn.Tests.Misordered"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("'Go'"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("declaration order"), std::string::npos) << e.what();
  }
  // A refused type must leave no entry behind, or a later lookup would find a half-registered
  // node.
  EXPECT_EQ(local.Find("Vorn.Tests.Misordered"), nullptr);
}
