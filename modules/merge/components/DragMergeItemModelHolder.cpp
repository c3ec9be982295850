/*
 * Resolves the catalogue reference on each call and throws when it is unset, so actions can use
 * the result without a null check.
 */
#include "modules/merge/components/DragMergeItemModelHolder.h"

#include "engine/runtime/Errors.h"

namespace Vorn::DragMergeMatch::Components {

Models::DragMergeItemScriptableList& DragMergeItemModelHolder::ItemList() const {
  if (auto* list = _itemList.Get()) return *list;
  throw Engine::ConfigurationError("_itemList is not set");
}

void DragMergeItemModelHolder::Reflect(Core::Base::NodeBuilder<DragMergeItemModelHolder>& t) {
  t.Base<Core::Base::CoreComponent>().Group("DragMerge");
  t.Field("_itemList", &DragMergeItemModelHolder::_itemList).Private().Stored();
}

}  // namespace Vorn::DragMergeMatch::Components
