#pragma once
// One level of the item catalogue: its visual, the shadow clone shown while it is dragged,
// what it produces per production step and what it costs (and refunds).

#include <cstdint>
#include <utility>

#include "core/orm/Model.h"
#include "engine/runtime/SceneObject.h"

namespace Vorn::DragMergeMatch::Models {

class DragMergeItemModel : public Core::Packages::ScriptableORM::Model {
 public:
  const Engine::Ref<Engine::SceneObject>& ItemPrefab() const { return _itemPrefab; }
  const Engine::Ref<Engine::SceneObject>& ItemShadowClone() const { return _itemShadowClone; }
  std::int32_t Production() const { return _production; }
  std::int32_t Price() const { return _price; }
  void SetItemPrefab(Engine::Ref<Engine::SceneObject> value) { SetField(_itemPrefab, std::move(value), "ItemPrefab"); }
  void SetItemShadowClone(Engine::Ref<Engine::SceneObject> value) {
    SetField(_itemShadowClone, std::move(value), "ItemShadowClone");
  }
  void SetProduction(std::int32_t value) { SetField(_production, value, "Production"); }
  void SetPrice(std::int32_t value) { SetField(_price, value, "Price"); }

  static void Reflect(Engine::Reflection::TypeBuilder<DragMergeItemModel>& t);

 protected:
  void AddPublicProperties(std::vector<std::string_view>& names) const override;

 private:
  friend class DragMergeItemScriptableList;
  Engine::Ref<Engine::SceneObject> _itemPrefab;
  Engine::Ref<Engine::SceneObject> _itemShadowClone;
  std::int32_t _production = 0;
  std::int32_t _price = 0;
};

}  // namespace Vorn::DragMergeMatch::Models
