#include "analytics/Register.h"

#include "engine/reflection/Registry.h"

namespace Vorn::Analytics {

// Each folder of the layer adds its RegisterAll call here, below the folders it uses.
void RegisterAll(Engine::Reflection::Registry& registry) {
  static_cast<void>(registry);
}

}  // namespace Vorn::Analytics
