/*
 * Turns a level counted from 1 into a catalogue index counted from 0, so level 1 reads entry 0.
 */
#include "modules/merge/examples/CatalogueEntry.h"

#include <stdexcept>
#include <string>

namespace Vorn::DragMergeMatch::Examples {

const Models::DragMergeItemModel& CatalogueEntry(const Models::DragMergeItemScriptableList& catalogue,
                                                 std::int32_t level) {
  // Levels below 1 skip the lookup, which also keeps level - 1 from overflowing.
  if (level >= 1) {
    if (const auto* entry = catalogue.At(level - 1)) return *entry;
  }
  throw std::out_of_range(catalogue.Name() + ": level " + std::to_string(level) + " has no entry in the catalogue (" +
                          std::to_string(catalogue.Count()) + " levels)");
}

}  // namespace Vorn::DragMergeMatch::Examples
