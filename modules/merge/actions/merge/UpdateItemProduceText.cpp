/*
 * Looks up the item's catalogue entry by Idx, triples its production in 64 bits, caps the result
 * and passes it through the short-number converter to the label. An index without an entry ends
 * the action with an exception before the label is touched, so the old text stays.
 */
#include "modules/merge/actions/merge/UpdateItemProduceText.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "modules/merge/examples/utils/ShortValueConverter.h"

namespace Vorn::DragMergeMatch::Actions::Merge {

bool UpdateItemProduceText::Action() {
  const auto& catalogue = _dragMergeItemModelHolder->ItemList();
  const std::int32_t idx = _mergableComponent->Idx;
  const auto* entry = catalogue.At(idx);
  if (!entry) {
    throw std::out_of_range(catalogue.Name() + ": item index " + std::to_string(idx) +
                            " has no entry in the catalogue (" + std::to_string(catalogue.Count()) + " levels)");
  }
  // Three seconds of the largest productions would pass 32 bits: the label shows the cap.
  const std::int64_t worth =
      std::min<std::int64_t>(std::int64_t{3} * entry->Production(), std::numeric_limits<std::int32_t>::max());
  // The cap comes before the cast so that large values are not cut off: a production of
  // 1,000,000,000 gives 3,000,000,000, which is converted as 2,147,483,647.
  _textHolder->Text().SetText("+" + Examples::Utils::ShortValueConverter::Convert(static_cast<std::int32_t>(worth)));
  return true;
}

void UpdateItemProduceText::Reflect(Core::Base::NodeBuilder<UpdateItemProduceText>& t) {
  t.Base<Core::Base::CoreAction>().Group("DragMerge");
  t.Field("_textHolder", &UpdateItemProduceText::_textHolder).Private();
  t.Field("_mergableComponent", &UpdateItemProduceText::_mergableComponent).Private();
  t.Field("_dragMergeItemModelHolder", &UpdateItemProduceText::_dragMergeItemModelHolder).Private();
}

}  // namespace Vorn::DragMergeMatch::Actions::Merge
