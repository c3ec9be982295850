#pragma once
// Registration of the analytics reports that read the game's counters and catalogue.

namespace Vorn::Engine::Reflection {
class Registry;
}

namespace Game::Reports {

void RegisterAll(Vorn::Engine::Reflection::Registry& registry);

}  // namespace Game::Reports
