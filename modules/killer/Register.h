/*
 * Declares the killer module's registration, with the registry only forward-declared to keep its
 * header out.
 */
#pragma once

namespace Vorn::Engine::Reflection {
class Registry;
}

namespace Vorn::SimpleTriggerKiller {

void RegisterAll(Engine::Reflection::Registry& registry);

}  // namespace Vorn::SimpleTriggerKiller
