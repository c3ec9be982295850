/*
 * Registers the advert record's three plain fields with reflection on top of the model base, under
 * the same names as the members.
 */
#include "game/brumo/models/AdsStatusModel.h"

namespace Game::Brumo::Models {

void AdsStatusModel::Reflect(Vorn::Engine::Reflection::TypeBuilder<AdsStatusModel>& t) {
  t.Base<Vorn::Core::Packages::ScriptableORM::Model>();
  t.Field("watched", &AdsStatusModel::watched);
  t.Field("clicked", &AdsStatusModel::clicked);
  t.Field("placement", &AdsStatusModel::placement);
}

}  // namespace Game::Brumo::Models
