#pragma once
// The item catalogue, in level order: entry i is item level i + 1, and its size is the
// number of levels. Design-time configuration, so its asset is usually not storable.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/orm/ScriptableList.h"
#include "engine/reflection/SettingsCheck.h"
#include "modules/merge/models/DragMergeItemModel.h"

namespace Vorn::DragMergeMatch::Models {

class DragMergeItemScriptableList final : public Core::Packages::ScriptableORM::ScriptableList<DragMergeItemModel> {
 public:
  using ScriptableList::ScriptableList;

  std::int32_t Count() const { return static_cast<std::int32_t>(HeldData()->size()); }
  // Whether idx names a level of the catalogue.
  bool Contains(std::int32_t idx) const { return idx >= 0 && idx < Count(); }
  // Entry idx, or null outside the catalogue or for an entry left empty. The held record:
  // the catalogue is read, never written, by the board.
  const DragMergeItemModel* At(std::int32_t idx) const;

  static void Reflect(Engine::Reflection::TypeBuilder<DragMergeItemScriptableList>& t);

 private:
  // An empty entry would leave a level with nothing to show or pay, and a negative price or
  // production would take coins: each is reported and put right, so every index below
  // Count() stays a level.
  void CheckSettings(std::vector<Engine::Reflection::SettingProblem>& problems);
};

}  // namespace Vorn::DragMergeMatch::Models
