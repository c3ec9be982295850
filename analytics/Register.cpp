#include "analytics/Register.h"

#include "analytics/types/Register.h"
#include "engine/reflection/Registry.h"

namespace Vorn::Analytics {

// Each folder of the layer adds its RegisterAll call here, below the folders it uses.
void RegisterAll(Engine::Reflection::Registry& registry) {
  KelvoAnalytics::Types::RegisterAll(registry);
}

}  // namespace Vorn::Analytics
