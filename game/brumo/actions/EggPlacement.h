#pragma once
// Making an egg object on a board placeholder, shared by spawning and restoring.

#include <cstdint>

#include "game/brumo/components/EggItem.h"
#include "game/brumo/components/EggPrefab.h"
#include "modules/merge/components/PlaceholderListHandler.h"

namespace Game::Brumo::Actions::Detail {

// A copy of the egg template at slot idx's item position, unrotated, under the board, its
// EggItem told its slot and board. The copy is inactive: nothing of it runs (an egg that
// needs no taps opens as soon as it is enabled) before the caller has set its kind,
// recorded it and called ShowEgg. ConfigurationError when the template has no EggItem (the
// copy is destroyed again, so no egg without a record entry is left on the board).
Components::EggItem& MakeEgg(const Components::EggPrefab& prefab,
                             Vorn::DragMergeMatch::Components::PlaceholderListHandler& board, std::int32_t idx);

// Brings an egg made by MakeEgg to life, active as its template is.
void ShowEgg(Components::EggItem& egg, const Components::EggPrefab& prefab);

}  // namespace Game::Brumo::Actions::Detail
