/*
 * Registers the requested egg's index as a field that may not go below 0.
 */
#include "game/brumo/models/OpenPremialEggModel.h"

namespace Game::Brumo::Models {

void OpenPremialEggModel::Reflect(Vorn::Engine::Reflection::TypeBuilder<OpenPremialEggModel>& t) {
  t.Base<Vorn::Core::Packages::ScriptableORM::Model>();
  t.Field("openEgg", &OpenPremialEggModel::openEgg).AtLeast(0);
}

}  // namespace Game::Brumo::Models
