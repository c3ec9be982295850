/*
 * Describes the core layer to the test world as two callbacks, one that registers types and one
 * that runs for each World, and gives the layers above a shared main. Layers have to be added
 * before RegisterAllTypes, which closes the list.
 */
#include "support/CoreLayer.h"

#include <memory>

#include <gtest/gtest.h>

#include "core/Register.h"
#include "core/orm/Storage.h"
#include "support/TestNodes.h"
#include "support/World.h"

namespace Vorn::Testing {

void AddCoreLayer() {
  AddWorldLayer({
      [](Engine::Reflection::Registry& registry) {
        Core::RegisterAll(registry);
        RegisterTestNodes(registry);
      },
      [](World& world) -> std::shared_ptr<void> {
        return std::make_shared<Core::Packages::ScriptableORM::ScopedPreferenceStore>(world.Store());
      },
  });
}

int RunLayerTests(int argc, char** argv, std::function<void(Engine::Reflection::Registry&)> registerTypes) {
  ::testing::InitGoogleTest(&argc, argv);
  AddCoreLayer();
  // Added after core, so the layer's types register after the core ones; the null attach means no
  // per-world state.
  AddWorldLayer({std::move(registerTypes), nullptr});
  RegisterAllTypes();
  return RUN_ALL_TESTS();
}

}  // namespace Vorn::Testing
