#pragma once
// One level's world: the chunk template the world is built from and the food the creature
// eats there. Entry k - 1 of the environment list belongs to creature level k.

#include "core/orm/Model.h"
#include "engine/runtime/SceneObject.h"
#include "game/brumo/models/EatableType.h"

namespace Game::Brumo::Models {

class EnvironmentModel : public Vorn::Core::Packages::ScriptableORM::Model {
 public:
  const Vorn::Engine::Ref<Vorn::Engine::SceneObject>& EnvPrefab() const { return _envPrefab; }
  void SetEnvPrefab(Vorn::Engine::Ref<Vorn::Engine::SceneObject> value) { SetField(_envPrefab, value, "EnvPrefab"); }
  EatableType EatableTarget() const { return _eatableTarget; }
  void SetEatableTarget(EatableType value) { SetField(_eatableTarget, value, "EatableTarget"); }

  static void Reflect(Vorn::Engine::Reflection::TypeBuilder<EnvironmentModel>& t);

 protected:
  void AddPublicProperties(std::vector<std::string_view>& names) const override;

 private:
  Vorn::Engine::Ref<Vorn::Engine::SceneObject> _envPrefab;
  EatableType _eatableTarget = EatableType::Flowers;
};

}  // namespace Game::Brumo::Models
