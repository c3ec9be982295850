// The framework's examples: port binding and firing on DelegateTest, injection of a node
// into DelegateChangeTest and of an engine component into InjectSceneComponentTest.

#include <gtest/gtest.h>

#include "core/components/UpdateHandler.h"
#include "core/examples/DelegateChangeTest.h"
#include "core/examples/DelegateTest.h"
#include "core/examples/InjectSceneComponentTest.h"
#include "engine/runtime/Application.h"
#include "support/Graph.h"
#include "support/TestNodes.h"
#include "support/World.h"

using namespace Vorn;
using namespace Vorn::Core::Examples;
using Testing::GraphBuilder;
using Testing::Recorder;

namespace {

// Runs the example nodes in a world and checks how their ports fire, how they receive the nodes
// and components they depend on, and what they log. Dependencies are wired when the graph is
// spawned, so the tests fire ports only after that. Some inputs are invoked by hand, while the
// turning example is driven by stepping the world. The last test needs no world and looks only at
// the registered type.
class ExamplesTest : public Testing::WorldTest {};

}  // namespace

TEST_F(ExamplesTest, DelegateChangeTestLogsTheCounterAndCountsItUp) {
  GraphBuilder g;
  auto& target = g.Component<DelegateTest>();
  auto& change = g.Action<DelegateChangeTest>();
  auto& after = g.Action<Recorder>();
  GraphBuilder::Connect(change.OnExecuted, after.Execute);
  world.Spawn(g.Release());
  // Each run logs the title and the counter's value before counting up, so three runs log 0, 1 and
  // 2 and leave the counter at 3.
  for (int i = 0; i < 3; ++i) change.Execute.Invoke();
  EXPECT_EQ(world.LogLines().Texts(Engine::LogLevel::Information),
            (std::vector<std::string>{"Delegate Change Test", "0", "Delegate Change Test", "1", "Delegate Change Test",
                                      "2"}));
  EXPECT_EQ(target.counter, 3);
  EXPECT_EQ(after.count, 3);
}

TEST_F(ExamplesTest, DelegateChangeTestWithoutADelegateTestFailsAtWiring) {
  GraphBuilder g;
  auto& change = g.Action<DelegateChangeTest>();
  // Spawning does not throw when a dependency is missing: the failure goes to the log, and the
  // action throws only once it is executed.
  world.Spawn(g.Release());
  EXPECT_TRUE(world.LogLines().Contains("Entity Dependency Injection Failed"));
  EXPECT_THROW(change.Execute.Invoke(), Engine::ConfigurationError);
}

TEST_F(ExamplesTest, DelegateTestsInputPortsFireTheirOutputPorts) {
  GraphBuilder g;
  auto& node = g.Component<DelegateTest>();
  // The callbacks hold this list by reference, so the ports may fire only while the test body
  // runs.
  std::vector<std::string> fired;
  world.Spawn(g.Release());
  node.TestInterfaceCall.AddListener(Core::Base::Callback::From([&] { fired.push_back("1"); }));
  node.TestInterfaceCall2.AddListener(Core::Base::Callback::From([&] { fired.push_back("2"); }));
  node.TestInterfaceCall3.AddListener(Core::Base::Callback::From([&] { fired.push_back("3"); }));
  // The first two calls go straight to the input ports, the third goes through a method and the
  // last through a method found by name, which gives 1, 2, 1, 2.
  node.testInputCorePort.Invoke();
  node.testInputCorePort2.Invoke();
  node.TestInputCorePortInvoke();
  // By name, as an inspector event list calls it.
  const auto& type = Engine::Reflection::Registry::Global().Require<DelegateTest>();
  const auto* method = type.FindMethod("TestInputCallInvoke2");
  ASSERT_NE(method, nullptr);
  method->invoke(&node);
  EXPECT_EQ(fired, (std::vector<std::string>{"1", "2", "1", "2"})) << "nothing fires TestInterfaceCall3";
}

TEST_F(ExamplesTest, InjectSceneComponentTestTurnsTheTransformAboutItsOwnUpAxis) {
  GraphBuilder g;
  auto& update = g.Component<Core::Components::UpdateHandler>();
  auto& turn = g.Action<InjectSceneComponentTest>();
  GraphBuilder::Connect(update.OnUpdate, turn.Execute);
  // The tilt makes the order of multiplication visible. From an upright start, a turn about the
  // object's own up axis and one about the world's would look the same.
  const Engine::Quat start = Engine::Math::FromEuler({30, 0, 0});
  g.Object().GetTransform().SetRotation(start);
  auto& object = world.Spawn(g.Release());
  world.Step(2, 0.25f);
  // Two steps of 0.25 seconds at 10 degrees per second make 5 degrees.
  const Engine::Quat expected = start * Engine::Math::AngleAxis(5, Engine::Math::Up);
  EXPECT_LT(Engine::Math::Angle(object.GetTransform().Rotation(), expected), 0.01f)
      << "10 degrees per second, multiplied on the right";
}

TEST(Examples, DelegateTestHidesItsPortsAndOffersItsMethodsByName) {
  // There is no world fixture here, so the types are registered before the registry is asked for
  // one.
  Testing::RegisterAllTypes();
  const auto& registry = Engine::Reflection::Registry::Global();
  const auto& delegateTest = registry.Require<DelegateTest>();
  for (const auto& field : delegateTest.OwnFields()) {
    // The equality checks both directions: a visible port fails, and so does a hidden counter.
    EXPECT_EQ(field.hideInInspector, field.name != "counter") << field.name << ": the five ports are hidden";
  }
  for (const char* method : {"TestInputCorePortInvoke", "TestInputCallInvoke", "TestInputCallInvoke2"}) {
    EXPECT_NE(delegateTest.FindMethod(method), nullptr) << method;
  }
}
