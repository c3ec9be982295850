#pragma once
// The board's shop nodes that read the game's creature list. They are merge-board nodes by
// name, but live above the modules because the creature list is the game's.

namespace Vorn::Engine::Reflection {
class Registry;
}

namespace Game::BoardShop {

void RegisterAll(Vorn::Engine::Reflection::Registry& registry);

}  // namespace Game::BoardShop
