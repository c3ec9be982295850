#include "support/CoreLayer.h"

#include <memory>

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

}  // namespace Vorn::Testing
