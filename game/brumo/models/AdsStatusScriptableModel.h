#pragma once
// The model asset of the ad-status record. Its properties read and write the held record
// itself, so a status set during a level is what the reward screen reads afterwards.

#include "core/orm/ScriptableModel.h"
#include "engine/reflection/SettingsCheck.h"
#include "game/brumo/models/AdsStatusModel.h"

namespace Game::Brumo::Models {

class AdsStatusScriptableModel final : public Vorn::Core::Packages::ScriptableORM::ScriptableModel<AdsStatusModel> {
 public:
  using ScriptableModel::ScriptableModel;

  bool Watched() const { return HeldRecord()->watched; }
  void SetWatched(bool value) { HeldRecord()->watched = value; }
  bool Clicked() const { return HeldRecord()->clicked; }
  void SetClicked(bool value) { HeldRecord()->clicked = value; }
  Vorn::KelvoAnalytics::Types::AdPlacement Placement() const { return HeldRecord()->placement; }
  void SetPlacement(Vorn::KelvoAnalytics::Types::AdPlacement value) { HeldRecord()->placement = value; }

  static void Reflect(Vorn::Engine::Reflection::TypeBuilder<AdsStatusScriptableModel>& t);

 private:
  void CheckSettings(std::vector<Vorn::Engine::Reflection::SettingProblem>& problems);
};

}  // namespace Game::Brumo::Models
