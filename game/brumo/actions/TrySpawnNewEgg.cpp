/*
 * Spawns an egg by listing the slots that hold neither an item nor a recorded egg, drawing one of
 * them, then making, recording and showing the egg there.
 */
#include "game/brumo/actions/TrySpawnNewEgg.h"

#include <vector>

#include "engine/runtime/Application.h"
#include "game/brumo/actions/EggPlacement.h"

namespace Game::Brumo::Actions {

bool TrySpawnNewEgg::Action() {
  auto& board = *_placeholderListHandler;
  auto& eggs = _premialEggModelHolder->Asset();
  if (!bonusEgg && !eggs.avaliableEgg()) return true;

  std::vector<std::int32_t> free;
  for (std::int32_t i = 0; i < board.Count(); ++i) {
    // A slot with an unhatched egg can still be empty of items, so the record is asked too.
    if (board.At(i).IsEmpty() && !eggs.HasEgg(i)) free.push_back(i);
  }
  if (free.empty()) return true;
  auto* app = board.App();
  // This is a position in `free`, not a slot number: with free slots 2, 5 and 7, pick 1 gives slot
  // 5. Without an application the first one is taken.
  const int pick = app ? app->GetRandom().Range(0, static_cast<int>(free.size())) : 0;
  const std::int32_t idx = free[static_cast<std::size_t>(pick)];

  auto& egg = Detail::MakeEgg(*_eggPrefab, board, idx);
  egg.withBrumo = !bonusEgg;
  eggs.PutEgg(idx, bonusEgg ? 0 : 1);
  if (!bonusEgg) eggs.AddAvaliableEgg(-1);
  // Last, so an egg that opens on being enabled finds itself recorded and paid for.
  Detail::ShowEgg(egg, *_eggPrefab);
  return true;
}

void TrySpawnNewEgg::Reflect(Vorn::Core::Base::NodeBuilder<TrySpawnNewEgg>& t) {
  t.Base<Vorn::Core::Base::CoreAction>().Group("Brumo");
  t.Field("_placeholderListHandler", &TrySpawnNewEgg::_placeholderListHandler).Private();
  t.Field("_premialEggModelHolder", &TrySpawnNewEgg::_premialEggModelHolder).Private();
  t.Field("_eggPrefab", &TrySpawnNewEgg::_eggPrefab).Private();
  t.Parameter("bonusEgg", &TrySpawnNewEgg::bonusEgg);
}

}  // namespace Game::Brumo::Actions
