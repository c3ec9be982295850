/*
 * Swaps an item's visual for the one its current level calls for and hands the level's shadow
 * clone template to the draggable. The level must be set beforehand, since it selects the entry.
 */
#include "modules/merge/actions/merge/SpawnItem.h"

#include <string>

#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Instantiate.h"

namespace Vorn::DragMergeMatch::Actions::Merge {

bool SpawnItem::Action() {
  auto& mergable = *_mergableComponent;
  const auto& catalogue = _dragMergeItemModelHolder->ItemList();
  const auto* entry = catalogue.At(mergable.Idx);
  // Leaving before the old visual is touched keeps the item's look when its index has no entry.
  if (!entry) {
    Engine::Log::Info(std::to_string(mergable.Idx));
    return false;
  }
  auto& item = _transformComponent->Owner();
  if (auto* old = mergable.ItemObject.Get()) {
    if (auto* app = item.App()) app->Destroy(*old);
  }
  // Cleared even if no new visual follows, so the item does not keep pointing to the one being
  // destroyed.
  mergable.ItemObject.Reset();
  // A level authored without a visual (or whose template is gone) keeps the item bare
  // rather than showing the previous level's look.
  if (const auto* prefab = entry->ItemPrefab().Get(); prefab && item.GetScene()) {
    // The copy takes the item's position but the template's own rotation.
    auto& made = Engine::Instantiate(*prefab, *item.GetScene(), item.GetTransform().Position(),
                                     prefab->GetTransform().Rotation(), &item);
    mergable.ItemObject.Reset(&made);
  }
  // Set for a bare level too, so CreateShadowCloneAction does not copy the previous level's
  // template.
  _draggableComponent->shadowClonePrefab = entry->ItemShadowClone();
  return true;
}

void SpawnItem::Reflect(Core::Base::NodeBuilder<SpawnItem>& t) {
  t.Base<Core::Base::CoreAction>().Group("DragMerge");
  t.Field("_draggableComponent", &SpawnItem::_draggableComponent).Private();
  t.Field("_mergableComponent", &SpawnItem::_mergableComponent).Private();
  t.Field("_transformComponent", &SpawnItem::_transformComponent).Private();
  t.Field("_dragMergeItemModelHolder", &SpawnItem::_dragMergeItemModelHolder).Private();
}

}  // namespace Vorn::DragMergeMatch::Actions::Merge
