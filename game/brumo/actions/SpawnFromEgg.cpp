#include "game/brumo/actions/SpawnFromEgg.h"

#include <string>

#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "modules/merge/Placement.h"
#include "modules/merge/components/MergableComponent.h"
#include "modules/merge/components/PlaceholderListHandler.h"

namespace Game::Brumo::Actions {

namespace Merge = Vorn::DragMergeMatch::Components;

bool SpawnFromEgg::Action() {
  auto& egg = *_eggItem;
  auto& layout = _dragMergeItemMapModelHolder->ItemMapList();
  if (egg.Hatched()) {
    Vorn::Engine::Log::Info(egg.Describe() + ": already hatched");
    return false;
  }
  auto* board = egg.placeholderListHandler.Get();
  if (!board) throw Vorn::Engine::ConfigurationError(egg.Describe() + ": placeholderListHandler is not set");
  Merge::PlaceholderComponent* slot = &board->At(egg.idx);
  if (!slot->IsEmpty()) {
    // An item reached the egg's slot (a drop that ended there as the egg appeared):
    // hatching over it would lose that creature, so the new one goes to a free slot.
    slot = board->GetEmptyPlaceholder();
    if (!slot) {
      Vorn::Engine::Log::Warning(egg.Describe() + ": slot " + std::to_string(egg.idx) +
                                 " holds an item and the board has no free slot; the egg stays");
      return false;
    }
  }

  auto* object = board->GetOrInstantiateDragableItem();
  auto* placeable = object->GetComponent<Merge::PlaceableComponent>();
  auto* mergable = object->GetComponent<Merge::MergableComponent>();
  if (!placeable || !mergable) {
    object->SetActive(false);
    throw Vorn::Engine::ConfigurationError(board->Describe() +
                                           ": the item template lacks a PlaceableComponent or MergableComponent");
  }
  auto& counter = _quantitativeResource->Primary();
  std::int32_t level = counter.Amount() + offset - 1;
  if (level < 0) {
    // A creature below the catalogue's first level would sit on its slot unseen and
    // unstored (lost at the next launch, its egg already gone): it hatches at level 1.
    Vorn::Engine::Log::Warning(egg.Describe() + ": " + counter.Name() + " at " + std::to_string(counter.Amount()) +
                               " with offset " + std::to_string(offset) +
                               " gives no level of the catalogue; hatching level 1");
    level = 0;
  }
  mergable->Idx = level;
  // The layout first: one too short for the slot throws before anything has moved.
  layout.SetItem(slot->idx, mergable->Idx);
  Vorn::DragMergeMatch::PlaceOn(*placeable, *slot);
  egg.MarkHatched();
  mergable->OnInstantiateFromEgg();
  return true;
}

void SpawnFromEgg::Reflect(Vorn::Core::Base::NodeBuilder<SpawnFromEgg>& t) {
  t.Base<Vorn::Core::Base::CoreAction>().Group("Brumo");
  t.Field("_quantitativeResource", &SpawnFromEgg::_quantitativeResource).Private();
  t.Field("_eggItem", &SpawnFromEgg::_eggItem).Private();
  t.Field("_dragMergeItemMapModelHolder", &SpawnFromEgg::_dragMergeItemMapModelHolder).Private();
  t.Parameter("offset", &SpawnFromEgg::offset);
}

}  // namespace Game::Brumo::Actions
