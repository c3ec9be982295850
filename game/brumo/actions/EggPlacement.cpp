/*
 * Copies the egg template under the board and ties the copy to its slot; callers set withBrumo and
 * keep the record themselves.
 */
#include "game/brumo/actions/EggPlacement.h"

#include <stdexcept>

#include "engine/Application.h"
#include "engine/Errors.h"
#include "engine/scene/Instantiate.h"

namespace Game::Brumo::Actions::Detail {

Components::EggItem& MakeEgg(const Components::EggPrefab& prefab,
                             Vorn::DragMergeMatch::Components::PlaceholderListHandler& board, std::int32_t idx) {
  // Checked before anything is created, so this failure leaves no copy behind.
  auto* scene = board.Owner().GetScene();
  if (!scene) throw std::logic_error(board.Describe() + ": the board is not in a scene");
  const Vorn::Engine::Vec3 position = board.GetItemPosition(idx);
  auto& egg =
      Vorn::Engine::Instantiate(prefab.Template(), *scene, position, Vorn::Engine::Quat(1, 0, 0, 0), &board.Owner());
  auto* item = egg.GetComponent<Components::EggItem>();
  if (!item) {
    if (auto* app = board.App()) app->DestroyImmediate(egg);
    throw Vorn::Engine::ConfigurationError("eggPrefab '" + prefab.Template().Name() + "' has no EggItem");
  }
  // RemoveEgg and OpenBonusEgg address the record and the offer by this index; left at the
  // template's value, each copy would point at the same slot.
  item->idx = idx;
  item->placeholderListHandler = &board;
  return *item;
}

}  // namespace Game::Brumo::Actions::Detail
