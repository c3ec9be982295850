#include "game/Register.h"

#include "engine/reflection/Registry.h"

namespace Game {

// Each folder of the layer adds its RegisterAll call here, below the folders it uses.
void RegisterAll(Vorn::Engine::Reflection::Registry& registry) {
  static_cast<void>(registry);
}

}  // namespace Game
