#include "game/Register.h"

#include "engine/reflection/Registry.h"
#include "game/boardshop/Register.h"
#include "game/brumo/Register.h"
#include "game/reports/Register.h"

namespace Game {

// Each folder of the layer adds its RegisterAll call here, below the folders it uses.
void RegisterAll(Vorn::Engine::Reflection::Registry& registry) {
  Brumo::RegisterAll(registry);
  BoardShop::RegisterAll(registry);
  Reports::RegisterAll(registry);
}

}  // namespace Game
