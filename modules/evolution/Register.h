/*
 * Declares the evolution module's registration; a forward-declared Registry suffices for the
 * reference.
 */
#pragma once

namespace Vorn::Engine::Reflection {
class Registry;
}

namespace Vorn::EvolutionSystem {

void RegisterAll(Engine::Reflection::Registry& registry);

}  // namespace Vorn::EvolutionSystem
