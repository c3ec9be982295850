/*
 * Walks the board's slots and makes an egg wherever the egg record has one and the item layout has
 * no creature. Each egg is made inactive, given its kind from the record and only then shown.
 * Neither the record nor the layout is changed here, so a skipped egg entry stays in the record.
 */
#include "game/brumo/actions/FillEggsFromModel.h"

#include "game/brumo/actions/EggPlacement.h"

namespace Game::Brumo::Actions {

bool FillEggsFromModel::Action() {
  auto& board = *_placeholderListHandler;
  auto& eggs = _premialEggModelHolder->Asset();
  auto& layout = _dragMergeItemMapModelHolder->ItemMapList();
  for (std::int32_t i = 0; i < board.Count(); ++i) {
    // A slot that holds a creature keeps it: the egg entry there is stale.
    if (!eggs.HasEgg(i) || layout.HasItem(i)) continue;
    auto& egg = Detail::MakeEgg(*_eggPrefab, board, i);
    const std::int32_t kind = eggs.eggList()[static_cast<std::size_t>(i)];
    // Kind 1 sets withBrumo and kind 0 clears it; another number leaves the value the template
    // came with.
    if (kind == 0 || kind == 1) egg.withBrumo = kind == 1;
    Detail::ShowEgg(egg, *_eggPrefab);
  }
  return true;
}

void FillEggsFromModel::Reflect(Vorn::Core::Base::NodeBuilder<FillEggsFromModel>& t) {
  t.Base<Vorn::Core::Base::CoreAction>().Group("Brumo");
  t.Field("_placeholderListHandler", &FillEggsFromModel::_placeholderListHandler).Private();
  t.Field("_premialEggModelHolder", &FillEggsFromModel::_premialEggModelHolder).Private();
  t.Field("_dragMergeItemMapModelHolder", &FillEggsFromModel::_dragMergeItemMapModelHolder).Private();
  t.Field("_eggPrefab", &FillEggsFromModel::_eggPrefab).Private();
}

}  // namespace Game::Brumo::Actions
