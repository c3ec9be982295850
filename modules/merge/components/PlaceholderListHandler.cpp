/*
 * Keeps the board's slot list and item pool. OnRefresh rebuilds and renumbers the list that At,
 * GetItemPosition and the searches for a free slot read, so it has to run before them and again
 * after slots change. Finding a slot and obtaining an item are separate steps: the caller must
 * attach the two.
 */
#include "modules/merge/components/PlaceholderListHandler.h"

#include <stdexcept>
#include <string>

#include "engine/runtime/Application.h"
#include "engine/runtime/Errors.h"
#include "engine/scene/Instantiate.h"

namespace Vorn::DragMergeMatch::Components {

namespace {

// Adds an object before its children, depth first, which gives the slots their order. An inactive
// object ends its branch, so slots below it are left out even if they are active themselves.
void Collect(Engine::SceneObject& object, std::vector<Engine::Ref<PlaceholderComponent>>& out) {
  if (!object.ActiveSelf()) return;
  if (auto* slot = object.GetComponent<PlaceholderComponent>()) out.emplace_back(slot);
  for (std::size_t i = 0; i < object.ChildCount(); ++i) Collect(object.Child(i), out);
}

}  // namespace

void PlaceholderListHandler::OnRefresh() {
  // Collect appends, so without this a second refresh would list the slots twice.
  Placeholders.clear();
  Collect(Owner(), Placeholders);
  // Numbers shift when slots come or go: if slot 1 of 0, 1, 2 is deactivated, the former slot 2
  // becomes 1. TryMergeItems deletes layout entries by this idx, so a shift changes which entry a
  // slot stands for.
  for (std::size_t i = 0; i < Placeholders.size(); ++i) Placeholders[i]->idx = static_cast<std::int32_t>(i);
  OnRefreshed.Invoke();
}

std::int32_t PlaceholderListHandler::SlotsUnderBoard() const {
  std::vector<Engine::Ref<PlaceholderComponent>> slots;
  // Collects into a local list, so Placeholders and the slot numbers stay as they are; without an
  // owner the count is 0.
  if (OwnerOrNull()) Collect(Owner(), slots);
  return static_cast<std::int32_t>(slots.size());
}

PlaceholderComponent& PlaceholderListHandler::At(std::int32_t idx) const {
  // The range is tested first so that the last condition never indexes outside the list. An empty
  // reference inside the list throws too.
  if (idx < 0 || idx >= Count() || !Placeholders[static_cast<std::size_t>(idx)]) {
    throw std::out_of_range(Describe() + ": no slot " + std::to_string(idx) + " among " + std::to_string(Count()) +
                            " slots");
  }
  return *Placeholders[static_cast<std::size_t>(idx)];
}

bool PlaceholderListHandler::IsFree(const PlaceholderComponent& slot) const {
  if (!slot.IsEmpty()) return false;
  const auto* eggs = _premialEggModelHolder.Get();
  // Eggs are looked up by idx, so the answer holds only once a refresh has numbered the slot. With
  // no egg holder set, the absence of an item is enough.
  return !eggs || !eggs->HasEgg(slot.idx);
}

bool PlaceholderListHandler::HasEmptyPlaceholder() const {
  return GetEmptyPlaceholder() != nullptr;
}

// Scans in index order, so the lowest-numbered free slot wins.
PlaceholderComponent* PlaceholderListHandler::GetEmptyPlaceholder() const {
  for (const auto& slot : Placeholders) {
    if (slot && IsFree(*slot)) return slot.Get();
  }
  return nullptr;
}

PlaceholderComponent* PlaceholderListHandler::GetRandomEmptyPlaceholder() const {
  std::vector<PlaceholderComponent*> free;
  for (const auto& slot : Placeholders) {
    if (slot && IsFree(*slot)) free.push_back(slot.Get());
  }
  if (free.empty()) return nullptr;
  auto* app = App();
  // The pick indexes free directly, so the upper bound must be exclusive: three free slots allow
  // 0, 1 or 2. Without an application the first free slot is taken.
  const int pick = app ? app->GetRandom().Range(0, static_cast<int>(free.size())) : 0;
  return free[static_cast<std::size_t>(pick)];
}

Engine::SceneObject* PlaceholderListHandler::GetOrInstantiateDragableItem() {
  for (const auto& item : Items) {
    // Being inactive is what marks an item as available, so deactivating its object is enough to
    // return it to the pool.
    if (auto* object = item.Get(); object && !object->ActiveInHierarchy()) {
      object->SetActive(true);
      return object;
    }
  }
  auto* prefab = draggableItemPrefab.Get();
  if (!prefab) throw Engine::ConfigurationError("draggableItemPrefab is not set");
  auto* scene = Owner().GetScene();
  if (!scene) throw std::logic_error(Describe() + ": the board is not in a scene");
  auto& made = Engine::Instantiate(*prefab, *scene, &Owner());
  // Remembered so that later calls can reuse it once it is inactive.
  Items.emplace_back(&made);
  return &made;
}

Engine::Vec3 PlaceholderListHandler::GetItemPosition(std::int32_t idx) const {
  return At(idx).ItemPosition();
}

void PlaceholderListHandler::Reflect(Core::Base::NodeBuilder<PlaceholderListHandler>& t) {
  t.Base<Core::Base::CoreComponent>().Group("DragMerge");
  t.Field("Placeholders", &PlaceholderListHandler::Placeholders);
  t.Field("Items", &PlaceholderListHandler::Items);
  t.Field("draggableItemPrefab", &PlaceholderListHandler::draggableItemPrefab);
  t.Field("_premialEggModelHolder", &PlaceholderListHandler::_premialEggModelHolder).Private().Stored().Interface();
  t.Input<&PlaceholderListHandler::Refresh, &PlaceholderListHandler::OnRefresh>("Refresh");
  t.Output<&PlaceholderListHandler::SpawnItemCall>("SpawnItemCall");
  t.Output<&PlaceholderListHandler::OnRefreshed>("OnRefreshed");
  // A shop button's click reaches the board's SpawnItemCall chain through an event list.
  t.Method<&PlaceholderListHandler::SpawnNewItem>("SpawnNewItem");
}

}  // namespace Vorn::DragMergeMatch::Components
