#include "modules/killer/Register.h"

#include "engine/reflection/Registry.h"
#include "modules/killer/TriggerKillerComponent.h"
#include "modules/killer/TriggerKillerReceiverComponent.h"

namespace Vorn::SimpleTriggerKiller {

void RegisterAll(Engine::Reflection::Registry& registry) {
  registry.Add<Components::TriggerKillerComponent>();
  registry.Add<Components::TriggerKillerReceiverComponent>();
}

}  // namespace Vorn::SimpleTriggerKiller
