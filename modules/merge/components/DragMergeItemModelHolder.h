#pragma once
// Hands the item catalogue to the actions of its entity.

#include "core/base/CoreComponent.h"
#include "modules/merge/models/DragMergeItemScriptableList.h"

namespace Vorn::DragMergeMatch::Components {

class DragMergeItemModelHolder final : public Core::Base::CoreComponent {
 public:
  Engine::Ref<Models::DragMergeItemScriptableList> _itemList;

  // The catalogue, or ConfigurationError "_itemList is not set".
  Models::DragMergeItemScriptableList& ItemList() const;

  static void Reflect(Core::Base::NodeBuilder<DragMergeItemModelHolder>& t);
};

}  // namespace Vorn::DragMergeMatch::Components
