/*
 * Builds an egg in two stages, so that the caller can fill it in between. MakeEgg copies the
 * template, places the copy under the board and links it to its slot; ShowEgg then sets its active
 * state. The scene owns the egg from the Add call on, and callers get only a reference to its
 * EggItem.
 */
#include "game/brumo/actions/EggPlacement.h"

#include <stdexcept>

#include "engine/runtime/Application.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Scene.h"
#include "engine/scene/Instantiate.h"

namespace Game::Brumo::Actions::Detail {

Components::EggItem& MakeEgg(const Components::EggPrefab& prefab,
                             Vorn::DragMergeMatch::Components::PlaceholderListHandler& board, std::int32_t idx) {
  // Checked before copying, so a board outside a scene fails with nothing made.
  auto* scene = board.Owner().GetScene();
  if (!scene) throw std::logic_error(board.Describe() + ": the board is not in a scene");
  auto copy = Vorn::Engine::CopyInert(prefab.Template());
  copy->SetActive(false);
  // At the slot's item position, unrotated in the world, as a child of the board.
  auto& transform = copy->GetTransform();
  const auto& parent = board.Owner().GetTransform();
  transform.SetLocalPosition(parent.InverseTransformPoint(board.GetItemPosition(idx)));
  // Cancels the board's own rotation: under a board turned 90 degrees the local turn is -90, which
  // leaves 0 in the world.
  transform.SetLocalRotation(glm::inverse(parent.Rotation()));
  auto& egg = scene->Add(std::move(copy), &board.Owner());
  auto* item = egg.GetComponent<Components::EggItem>();
  if (!item) {
    if (auto* app = board.App()) app->DestroyImmediate(egg);
    throw Vorn::Engine::ConfigurationError("eggPrefab '" + prefab.Template().Name() + "' has no EggItem");
  }
  item->idx = idx;
  item->placeholderListHandler = &board;
  return *item;
}

void ShowEgg(Components::EggItem& egg, const Components::EggPrefab& prefab) {
  // A template that is itself inactive gives an egg that stays inactive.
  egg.Owner().SetActive(prefab.Template().ActiveSelf());
}

}  // namespace Game::Brumo::Actions::Detail
