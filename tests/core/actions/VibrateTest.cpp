// Vibrate: asks the device for its standard vibration and lets the chain go on.
#include <gtest/gtest.h>

#include "core/actions/Vibrate.h"
#include "core/components/StartHandler.h"
#include "engine/device/Device.h"
#include "engine/reflection/Registry.h"
#include "support/Graph.h"
#include "support/TestNodes.h"
#include "support/World.h"

using namespace Vorn;
using Testing::GraphBuilder;

namespace {

// Checks that the vibrate action asks the device for one vibration when its input fires, and that
// it passes the signal on whether haptics are on or off. Each test wires nodes with a graph
// builder, spawns the graph into the world, then reads the device's requests and the recorder's
// trace or count.
class VibrateTest : public Testing::WorldTest {
 protected:
  // The trace is shared between tests, so entries left by an earlier one would break the exact
  // comparison.
  void SetUp() override { Testing::Trace().clear(); }
  Engine::ScopedDevice device;
};

}  // namespace

TEST_F(VibrateTest, AChainThroughVibrateVibratesOnceAndGoesOn) {
  GraphBuilder g;
  auto& vibrate = g.Action<Core::Actions::Vibrate>();
  auto& after = g.Action<Testing::Recorder>();
  after.label = "after";
  GraphBuilder::Connect(g.Component<Core::Components::StartHandler>().OnStart, vibrate.Execute);
  GraphBuilder::Connect(vibrate.OnExecuted, after.Execute);
  world.Spawn(g.Release());
  // Three frames but one expected request: a start signal repeated each frame would give three.
  world.Step(3);
  ASSERT_EQ(device->HapticRequests().size(), 1u);
  EXPECT_EQ(device->HapticRequests()[0], Engine::HapticRequest::Vibration());
  EXPECT_EQ(Testing::Trace(), std::vector<std::string>{"after"});
}

TEST_F(VibrateTest, WithHapticsSwitchedOffNothingIsFeltButTheChainStillRuns) {
  device->SetHapticsEnabled(false);
  GraphBuilder g;
  auto& vibrate = g.Action<Core::Actions::Vibrate>();
  auto& after = g.Action<Testing::Recorder>();
  GraphBuilder::Connect(vibrate.OnExecuted, after.Execute);
  world.Spawn(g.Release());
  // This graph has no start handler, so the input is fired by hand.
  vibrate.Execute.Invoke();
  EXPECT_EQ(device->HapticRequestCount(), 0u);
  EXPECT_EQ(after.count, 1);
}
