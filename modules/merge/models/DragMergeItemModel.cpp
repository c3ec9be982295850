/*
 * Declares one catalogue record to the model layer in two ways: its public property names, and its
 * private fields as stored data.
 */
#include "modules/merge/models/DragMergeItemModel.h"

namespace Vorn::DragMergeMatch::Models {

void DragMergeItemModel::AddPublicProperties(std::vector<std::string_view>& names) const {
  // These match the names the setters pass to SetField, so rename both together; the base class
  // then appends its own.
  names.push_back("ItemPrefab");
  names.push_back("ItemShadowClone");
  names.push_back("Production");
  names.push_back("Price");
  Model::AddPublicProperties(names);
}

void DragMergeItemModel::Reflect(Engine::Reflection::TypeBuilder<DragMergeItemModel>& t) {
  t.Base<Core::Packages::ScriptableORM::Model>();
  t.Field("_itemPrefab", &DragMergeItemModel::_itemPrefab).Private().Stored();
  t.Field("_itemShadowClone", &DragMergeItemModel::_itemShadowClone).Private().Stored();
  t.Field("_production", &DragMergeItemModel::_production).Private().Stored();
  t.Field("_price", &DragMergeItemModel::_price).Private().Stored();
}

}  // namespace Vorn::DragMergeMatch::Models
