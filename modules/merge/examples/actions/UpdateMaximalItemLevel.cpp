#include "modules/merge/examples/actions/UpdateMaximalItemLevel.h"

#include <algorithm>
#include <cstdint>

namespace Vorn::DragMergeMatch::Examples::Actions {

bool UpdateMaximalItemLevel::Action() {
  const auto& layout = _dragMergeItemMapModelHolder->ItemMapList();
  // -1 is also the mark of an empty slot, so a board without items ends the loop still at -1.
  std::int32_t best = -1;
  for (std::int32_t i = 0; i < layout.Count(); ++i) best = std::max(best, layout.GetItem(i));
  if (best < 0) return true;  // an empty board leaves the progress alone
  // A best index of 4 means level 5: a counter at 3 rises to 5, and one at 7 is set to 7 again.
  auto& highest = _quantitativeResource->Primary();
  // best + 1 cannot overflow: a catalogue index is below the catalogue's 32-bit size.
  if (best < INT32_MAX) highest.SetAmount(std::max(highest.Amount(), best + 1));
  return true;
}

void UpdateMaximalItemLevel::Reflect(Core::Base::NodeBuilder<UpdateMaximalItemLevel>& t) {
  t.Base<Core::Base::CoreAction>().Group("DragMerge/Examples");
  t.Field("_quantitativeResource", &UpdateMaximalItemLevel::_quantitativeResource).Private();
  t.Field("_dragMergeItemMapModelHolder", &UpdateMaximalItemLevel::_dragMergeItemMapModelHolder).Private();
}

}  // namespace Vorn::DragMergeMatch::Examples::Actions
