/*
 * Adds the module's tags and trigger detectors to the registry it is given; a new component type
 * needs its own line in RegisterAll.
 */
#include "modules/tags/Register.h"

#include "engine/reflection/Registry.h"
#include "modules/tags/EnemyTag.h"
#include "modules/tags/EnemyTagTriggerDetector.h"
#include "modules/tags/PlayerTag.h"
#include "modules/tags/PlayerTagTriggerDetector.h"

namespace Vorn::BaseTags {

void RegisterAll(Engine::Reflection::Registry& registry) {
  registry.Add<Components::PlayerTag>();
  registry.Add<Components::EnemyTag>();
  registry.Add<Components::PlayerTagTriggerDetector>();
  registry.Add<Components::EnemyTagTriggerDetector>();
}

}  // namespace Vorn::BaseTags
