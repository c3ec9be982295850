/*
 * Adds two action node types to the given registry; Game::RegisterAll calls it after Brumo's,
 * which registers the PlayerPrefabHolder both inject.
 */
#include "game/boardshop/Register.h"

#include "engine/reflection/Registry.h"
#include "game/boardshop/actions/AddRewardMoney.h"
#include "game/boardshop/actions/UpdateBuyButtonPrice.h"

namespace Game::BoardShop {

void RegisterAll(Vorn::Engine::Reflection::Registry& registry) {
  registry.Add<Vorn::DragMergeMatch::Examples::Actions::AddRewardMoney>();
  registry.Add<Vorn::DragMergeMatch::Examples::Actions::UpdateBuyButtonPrice>();
}

}  // namespace Game::BoardShop
