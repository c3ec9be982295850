#pragma once
// Registration of the creature game's records, data assets and holders.

namespace Vorn::Engine::Reflection {
class Registry;
}

namespace Game::Brumo {

void RegisterAll(Vorn::Engine::Reflection::Registry& registry);

}  // namespace Game::Brumo
