/*
 * Reads and edits a board layout held as shared entry objects, one item index in each. Access by
 * slot index goes through Entry, which checks the range and replaces a null pointer with a new
 * model. The editing methods write the index first and invoke OnListChanged afterwards, so
 * listeners find the new value in place. OnLoad fills null entries without notifying.
 */
#include "modules/merge/models/DragMergeMapItemScriptableList.h"

#include <stdexcept>

#include "engine/runtime/Log.h"

namespace Vorn::DragMergeMatch::Models {

// Although const, this can put a new model into the held list and returns a writable reference;
// operation only feeds the error text.
DragMergeMapItemModel& DragMergeMapItemScriptableList::Entry(std::int32_t idx, const char* operation) const {
  auto& entries = *HeldData();
  if (idx < 0 || static_cast<std::size_t>(idx) >= entries.size()) {
    throw std::out_of_range(Name() + ": " + operation + " of slot " + std::to_string(idx) + ", but the layout has " +
                            std::to_string(entries.size()) + " entries");
  }
  auto& entry = entries[static_cast<std::size_t>(idx)];
  if (!entry) entry = std::make_shared<DragMergeMapItemModel>();
  return *entry;
}

bool DragMergeMapItemScriptableList::HasItem(std::int32_t idx) const {
  return Entry(idx, "HasItem").ItemIdx() != DragMergeMapItemModel::Empty;
}

std::int32_t DragMergeMapItemScriptableList::GetItem(std::int32_t idx) const {
  return Entry(idx, "GetItem").ItemIdx();
}

void DragMergeMapItemScriptableList::SetItem(std::int32_t idx, std::int32_t itemIdx) {
  auto& entry = Entry(idx, "SetItem");
  if (entry.ItemIdx() == itemIdx) return;
  entry.SetItemIdx(itemIdx);
  OnListChanged.Invoke();
}

void DragMergeMapItemScriptableList::DeleteItem(std::int32_t idx) {
  // HasItem makes the range check, so a bad idx throws here under that name.
  if (!HasItem(idx)) return;
  Entry(idx, "DeleteItem").SetItemIdx(DragMergeMapItemModel::Empty);
  OnListChanged.Invoke();
}

void DragMergeMapItemScriptableList::MoveItem(std::int32_t fromIdx, std::int32_t toIdx) {
  // Writing the target first keeps the source readable, and a bad toIdx throws with the source
  // untouched. Moving an item to an empty slot notifies three times: from SetItem, from DeleteItem
  // and from here.
  if (toIdx != DragMergeMapItemModel::Empty) SetItem(toIdx, GetItem(fromIdx));
  DeleteItem(fromIdx);
  OnListChanged.Invoke();
}

bool DragMergeMapItemScriptableList::Repair(std::int32_t slots, std::int32_t levels) {
  auto& entries = *HeldData();
  bool repaired = false;
  // A negative slots must not reach the cast, where it would become a huge size_t.
  if (slots > 0 && entries.size() < static_cast<std::size_t>(slots)) {
    Engine::Log::Warning(Name() + ": the layout has " + std::to_string(entries.size()) + " entries for " +
                         std::to_string(slots) + " slots; the missing slots start empty");
    while (entries.size() < static_cast<std::size_t>(slots))
      entries.push_back(std::make_shared<DragMergeMapItemModel>());
    repaired = true;
  }
  for (std::int32_t i = 0; i < slots; ++i) {
    auto& entry = Entry(i, "Repair");
    const std::int32_t stored = entry.ItemIdx();
    if (stored == DragMergeMapItemModel::Empty || (stored >= 0 && stored < levels)) continue;
    // With 5 levels a stored 7 becomes 4 and a stored -3 becomes -1; with 0 levels there is no
    // last level, so a stored 2 also becomes -1.
    const std::int32_t fixed = stored >= levels && levels > 0 ? levels - 1 : DragMergeMapItemModel::Empty;
    Engine::Log::Warning(Name() + ": entry " + std::to_string(i) + " holds item index " + std::to_string(stored) +
                         ", outside the catalogue of " + std::to_string(levels) + " levels; " +
                         (fixed == DragMergeMapItemModel::Empty
                              ? std::string("the slot is emptied")
                              : "lowered to the last level, " + std::to_string(fixed)));
    entry.SetItemIdx(fixed);
    repaired = true;
  }
  if (repaired) OnListChanged.Invoke();
  return repaired;
}

void DragMergeMapItemScriptableList::OnLoad() {
  for (auto& entry : *HeldData()) {
    if (!entry) entry = std::make_shared<DragMergeMapItemModel>();
  }
}

void DragMergeMapItemScriptableList::Reflect(Engine::Reflection::TypeBuilder<DragMergeMapItemScriptableList>& t) {
  t.Base<Engine::Object>();
  ReflectAsset(t);
  t.Internal(&DragMergeMapItemScriptableList::OnListChanged);
}

}  // namespace Vorn::DragMergeMatch::Models
