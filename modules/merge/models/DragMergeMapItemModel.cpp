/*
 * Declares one layout slot to the model layer, with its index as the only stored field.
 */
#include "modules/merge/models/DragMergeMapItemModel.h"

namespace Vorn::DragMergeMatch::Models {

void DragMergeMapItemModel::AddPublicProperties(std::vector<std::string_view>& names) const {
  names.push_back("ItemIdx");
  Model::AddPublicProperties(names);
}

void DragMergeMapItemModel::Reflect(Engine::Reflection::TypeBuilder<DragMergeMapItemModel>& t) {
  t.Base<Core::Packages::ScriptableORM::Model>();
  // The lower bound equals Empty, so a vacant slot is valid; no upper bound is set here.
  t.Field("_itemIdx", &DragMergeMapItemModel::_itemIdx).Private().Stored().AtLeast(-1);
}

}  // namespace Vorn::DragMergeMatch::Models
