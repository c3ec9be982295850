#pragma once
// The stored board layout: entry i holds the catalogue index of the item on the slot whose
// idx is i, or -1. Its operations notify OnListChanged and never save; the board's graph
// saves on its holder's ListChaged.

#include <cstdint>
#include <string>

#include "core/orm/ScriptableList.h"
#include "engine/runtime/Callback.h"
#include "modules/merge/models/DragMergeMapItemModel.h"

namespace Vorn::DragMergeMatch::Models {

class DragMergeMapItemScriptableList final
    : public Core::Packages::ScriptableORM::ScriptableList<DragMergeMapItemModel> {
 public:
  using ScriptableList::ScriptableList;

  Engine::CallbackList OnListChanged;

  std::int32_t Count() const { return static_cast<std::int32_t>(HeldData()->size()); }

  // Each throws std::out_of_range naming the asset and the index when idx is not an entry.
  bool HasItem(std::int32_t idx) const;
  std::int32_t GetItem(std::int32_t idx) const;
  // Nothing when entry idx already holds itemIdx; otherwise set it and notify once.
  void SetItem(std::int32_t idx, std::int32_t itemIdx);
  // When entry idx holds an item: set it to -1 and notify once; otherwise nothing.
  void DeleteItem(std::int32_t idx);
  // SetItem(toIdx, GetItem(fromIdx)) unless toIdx is -1, then DeleteItem(fromIdx), then one
  // more notification whatever happened before.
  void MoveItem(std::int32_t fromIdx, std::int32_t toIdx);

  // Puts a stored layout right for a board of `slots` slots and a catalogue of `levels`
  // levels, with a warning per repair naming the asset and the entry: missing entries are
  // added empty, an index past the catalogue is lowered to its last level (the item stays
  // on the board), any other negative index empties the slot. Entries past the last slot are
  // left as they are. Notifies once when something changed, so the repair gets saved.
  // Returns whether anything was repaired.
  bool Repair(std::int32_t slots, std::int32_t levels);

  static void Reflect(Engine::Reflection::TypeBuilder<DragMergeMapItemScriptableList>& t);

 protected:
  // A stored entry written as null reads back as an empty slot.
  void OnLoad() override;

 private:
  DragMergeMapItemModel& Entry(std::int32_t idx, const char* operation) const;
};

}  // namespace Vorn::DragMergeMatch::Models
