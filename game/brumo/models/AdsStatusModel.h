#pragma once
// Whether the advert recorded for a placement was watched or clicked. Plain fields without
// change notification; the level-end screen reads them through AdsStatusHolder.

#include "analytics/types/Vocabulary.h"
#include "core/orm/Model.h"

namespace Game::Brumo::Models {

class AdsStatusModel : public Vorn::Core::Packages::ScriptableORM::Model {
 public:
  bool watched = false;
  bool clicked = false;
  Vorn::KelvoAnalytics::Types::AdPlacement placement = Vorn::KelvoAnalytics::Types::AdPlacement::ad_on_replay;

  static void Reflect(Vorn::Engine::Reflection::TypeBuilder<AdsStatusModel>& t);
};

}  // namespace Game::Brumo::Models
