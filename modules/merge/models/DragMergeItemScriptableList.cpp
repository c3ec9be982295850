/*
 * Gives bounds-checked access to the catalogue and, as its settings check, repairs the held
 * entries in place while listing what was wrong. Messages name both the zero-based entry and the
 * level counted from 1, so data[2] is level 3.
 */
#include "modules/merge/models/DragMergeItemScriptableList.h"

#include <string>

namespace Vorn::DragMergeMatch::Models {

const DragMergeItemModel* DragMergeItemScriptableList::At(std::int32_t idx) const {
  if (!Contains(idx)) return nullptr;
  return (*HeldData())[static_cast<std::size_t>(idx)].get();
}

void DragMergeItemScriptableList::CheckSettings(std::vector<Engine::Reflection::SettingProblem>& problems) {
  auto& entries = *HeldData();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string entry = "data[" + std::to_string(i) + "]";
    const std::string level = " (level " + std::to_string(i + 1) + ")";
    if (!entries[i]) {
      problems.push_back({entry, "an empty entry" + level + "; it gets no visual, no production and price 0"});
      // The blank record keeps later entries at their levels. Skipping the other checks avoids a
      // second report for its missing template.
      entries[i] = std::make_shared<DragMergeItemModel>();
      continue;
    }
    // SpawnItem instantiates the entry's template: without one, no item of this level can
    // be shown, bought or hatched.
    if (!entries[i]->_itemPrefab) {
      // Reported only, since no template can be made up here; the entry keeps its place.
      problems.push_back({entry + "._itemPrefab", "level " + std::to_string(i + 1) +
                                                      " has no item template; an item of this level cannot be shown"});
    }
    if (entries[i]->_price < 0) {
      problems.push_back({entry + "._price", "price " + std::to_string(entries[i]->_price) + level +
                                                 " is negative; a refund would take coins; reset to 0"});
      // Reset after the message is built, so the report shows the old price. The field is written
      // directly, through friendship, and not through SetPrice.
      entries[i]->_price = 0;
    }
    if (entries[i]->_production < 0) {
      problems.push_back({entry + "._production", "production " + std::to_string(entries[i]->_production) + level +
                                                      " is negative; reset to 0"});
      entries[i]->_production = 0;
    }
  }
}

void DragMergeItemScriptableList::Reflect(Engine::Reflection::TypeBuilder<DragMergeItemScriptableList>& t) {
  t.Base<Engine::Object>().With(Engine::Reflection::SettingsCheck::Of<&DragMergeItemScriptableList::CheckSettings>());
  ReflectAsset(t);
}

}  // namespace Vorn::DragMergeMatch::Models
