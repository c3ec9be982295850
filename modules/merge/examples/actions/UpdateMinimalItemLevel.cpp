/*
 * Reads the primary counter, maps it through a fixed table and overwrites the secondary counter
 * with the result. The old secondary value plays no part, so the shop level can fall as well as
 * rise.
 */
#include "modules/merge/examples/actions/UpdateMinimalItemLevel.h"

#include <array>

namespace Vorn::DragMergeMatch::Examples::Actions {

std::int32_t UpdateMinimalItemLevel::ShopLevelFor(std::int32_t highest) {
  // Shop levels for the highest levels 6 to 25.
  static constexpr std::array<std::int32_t, 20> table{2, 3,  4,  4,  5,  5,  6,  6,  7,  8,
                                                      9, 10, 11, 12, 13, 14, 15, 15, 16, 17};
  if (highest < 6 || highest > 25) return 1;
  // The check above keeps the index within 0 to 19; a highest level of 10 reads index 4, which is
  // shop level 5.
  return table[static_cast<std::size_t>(highest - 6)];
}

bool UpdateMinimalItemLevel::Action() {
  auto& handler = *_quantitativeResource;
  handler.Secondary().SetAmount(ShopLevelFor(handler.Primary().Amount()));
  return true;
}

void UpdateMinimalItemLevel::Reflect(Core::Base::NodeBuilder<UpdateMinimalItemLevel>& t) {
  t.Base<Core::Base::CoreAction>().Group("DragMerge/Examples");
  t.Field("_quantitativeResource", &UpdateMinimalItemLevel::_quantitativeResource).Private();
}

}  // namespace Vorn::DragMergeMatch::Examples::Actions
