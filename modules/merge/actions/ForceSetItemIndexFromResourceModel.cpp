/*
 * Turns the primary amount into a zero-based level index and writes it to the item, whether or not
 * the catalogue has such a level.
 */
#include "modules/merge/actions/ForceSetItemIndexFromResourceModel.h"

#include <limits>

namespace Vorn::DragMergeMatch::Actions {

bool ForceSetItemIndexFromResourceModel::Action() {
  // In 64 bits, so an extreme counter or offset cannot wrap into a plausible level.
  const std::int64_t idx = static_cast<std::int64_t>(_quantitativeResource->Primary().Amount()) + offset - 1;
  constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
  // Amount 3 with offset 0 gives index 2, and amount 0 gives -1, the value that means off the
  // board. Anything past the 32-bit range is pinned to its nearer end before the cast narrows it.
  _mergableComponent->Idx = static_cast<std::int32_t>(idx < lo ? lo : idx > hi ? hi : idx);
  return true;
}

void ForceSetItemIndexFromResourceModel::Reflect(Core::Base::NodeBuilder<ForceSetItemIndexFromResourceModel>& t) {
  t.Base<Core::Base::CoreAction>().Group("DragMerge");
  t.Field("_mergableComponent", &ForceSetItemIndexFromResourceModel::_mergableComponent).Private();
  t.Field("_quantitativeResource", &ForceSetItemIndexFromResourceModel::_quantitativeResource).Private();
  t.Parameter("offset", &ForceSetItemIndexFromResourceModel::offset);
}

}  // namespace Vorn::DragMergeMatch::Actions
