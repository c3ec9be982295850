#pragma once
// Registers the types of every folder of this layer.

namespace Vorn::Engine::Reflection {
class Registry;
}

namespace Game {

void RegisterAll(Vorn::Engine::Reflection::Registry& registry);

}  // namespace Game
