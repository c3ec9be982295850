/*
 * Adds the victim component and the two actions to the given registry; a further type needs its
 * own line in RegisterAll.
 */
#include "modules/victims/Register.h"

#include "modules/victims/CheckPlayerDistance.h"
#include "modules/victims/MoveVictimToTarget.h"
#include "modules/victims/VictimAIComponent.h"

namespace Vorn::VictimAI {

void RegisterAll(Engine::Reflection::Registry& registry) {
  registry.Add<Components::VictimAIComponent>();
  registry.Add<Components::CheckPlayerDistance>();
  registry.Add<Components::MoveVictimToTarget>();
}

}  // namespace Vorn::VictimAI
