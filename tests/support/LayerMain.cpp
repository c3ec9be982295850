// Entry point of the tests of a layer above core (modules, analytics, game): the core layer
// and the tested layer join the test world, every type is registered once, then the suite
// runs. The build names the layer's registration function (VORN_TEST_LAYER_REGISTER).
#include <gtest/gtest.h>

#include VORN_TEST_LAYER_HEADER
#include "support/CoreLayer.h"
#include "support/World.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  Vorn::Testing::AddCoreLayer();
  Vorn::Testing::AddWorldLayer(
      {[](Vorn::Engine::Reflection::Registry& registry) { VORN_TEST_LAYER_REGISTER(registry); }, nullptr});
  Vorn::Testing::RegisterAllTypes();
  return RUN_ALL_TESTS();
}
