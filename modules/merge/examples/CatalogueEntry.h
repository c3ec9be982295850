#pragma once
// The catalogue entry of a level counted from 1 (shop level, creature level), for the shop's
// nodes: std::out_of_range naming the asset for a level of 0, a negative one or one past
// the catalogue, so the chain stops instead of reading a wrong price.

#include <cstdint>

#include "modules/merge/models/DragMergeItemScriptableList.h"

namespace Vorn::DragMergeMatch::Examples {

const Models::DragMergeItemModel& CatalogueEntry(const Models::DragMergeItemScriptableList& catalogue,
                                                 std::int32_t level);

}  // namespace Vorn::DragMergeMatch::Examples
