#include "modules/killer/Register.h"

#include "engine/reflection/Registry.h"
#include "modules/killer/TriggerKillerComponent.h"
#include "modules/killer/TriggerKillerReceiverComponent.h"

namespace Vorn::SimpleTriggerKiller {

void RegisterAll(Engine::Reflection::Registry& registry) {
  registry.Add<Components::TriggerKillerComponent>();
  registry.Add<Components::TriggerKillerReceiverComponent>();
  // The lists that carry a killer or a receiver take their names from those types, so they
  // come after them.
  registry.Add<Engine::EventList<Components::TriggerKillerComponent&>>();
  registry.Add<Engine::EventList<Components::TriggerKillerReceiverComponent&>>();
}

}  // namespace Vorn::SimpleTriggerKiller
