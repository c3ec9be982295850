#pragma once
// One level's creature: the template the player steers in the level and the coins that
// winning it pays. Entry k - 1 of the creature list belongs to creature level k.

#include <cstdint>

#include "core/orm/Model.h"
#include "engine/runtime/SceneObject.h"

namespace Game::Brumo::Models {

class PlayerPrefabModel : public Vorn::Core::Packages::ScriptableORM::Model {
 public:
  const Vorn::Engine::Ref<Vorn::Engine::SceneObject>& Prefab() const { return _prefab; }
  void SetPrefab(Vorn::Engine::Ref<Vorn::Engine::SceneObject> value) { SetField(_prefab, value, "Prefab"); }
  std::int32_t WinRewardAmount() const { return _winRewardAmount; }
  void SetWinRewardAmount(std::int32_t value) { SetField(_winRewardAmount, value, "WinRewardAmount"); }

  static void Reflect(Vorn::Engine::Reflection::TypeBuilder<PlayerPrefabModel>& t);

 protected:
  void AddPublicProperties(std::vector<std::string_view>& names) const override;

 private:
  Vorn::Engine::Ref<Vorn::Engine::SceneObject> _prefab;
  std::int32_t _winRewardAmount = 0;
};

}  // namespace Game::Brumo::Models
