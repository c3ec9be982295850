#pragma once
// The environment list: one entry per creature level, read at (maximal item level - 1).
// Design-time configuration; the game never changes it, so its asset is not storable.

#include <cstdint>

#include "core/orm/ScriptableList.h"
#include "engine/reflection/SettingsCheck.h"
#include "game/brumo/models/EnvironmentModel.h"

namespace Game::Brumo::Models {

class EnvironmentScriptableList final : public Vorn::Core::Packages::ScriptableORM::ScriptableList<EnvironmentModel> {
 public:
  using ScriptableList::ScriptableList;

  // The entry of creature level `amount` (counted from 1): entry amount - 1. Throws
  // std::out_of_range naming the asset when the level is 0, negative or past the list, or
  // its entry is empty. A copy when the asset is immutable, as Data() gives.
  std::shared_ptr<EnvironmentModel> AtLevel(std::int32_t amount) const;

  static void Reflect(Vorn::Engine::Reflection::TypeBuilder<EnvironmentScriptableList>& t);

 private:
  void CheckSettings(std::vector<Vorn::Engine::Reflection::SettingProblem>& problems);
};

}  // namespace Game::Brumo::Models
