#pragma once
// One slot of the stored board layout: the catalogue index of the item on it, or -1.

#include <cstdint>

#include "core/orm/Model.h"

namespace Vorn::DragMergeMatch::Models {

class DragMergeMapItemModel : public Core::Packages::ScriptableORM::Model {
 public:
  static constexpr std::int32_t Empty = -1;

  std::int32_t ItemIdx() const { return _itemIdx; }
  void SetItemIdx(std::int32_t value) { SetField(_itemIdx, value, "ItemIdx"); }

  static void Reflect(Engine::Reflection::TypeBuilder<DragMergeMapItemModel>& t);

 protected:
  void AddPublicProperties(std::vector<std::string_view>& names) const override;

 private:
  std::int32_t _itemIdx = Empty;
};

}  // namespace Vorn::DragMergeMatch::Models
