/*
 * Describes the egg record to reflection: both levels are bounded below by 1 and the egg count by
 * 0, while eggsOnMap is left unbounded.
 */
#include "game/brumo/models/PremialEggModel.h"

namespace Game::Brumo::Models {

void PremialEggModel::Reflect(Vorn::Engine::Reflection::TypeBuilder<PremialEggModel>& t) {
  t.Base<Vorn::Core::Packages::ScriptableORM::Model>();
  t.Field("lastLevel", &PremialEggModel::lastLevel).AtLeast(1);
  t.Field("minimalLevel", &PremialEggModel::minimalLevel).AtLeast(1);
  t.Field("avaliableEggs", &PremialEggModel::avaliableEggs).AtLeast(0);
  t.Field("eggsOnMap", &PremialEggModel::eggsOnMap);
}

}  // namespace Game::Brumo::Models
