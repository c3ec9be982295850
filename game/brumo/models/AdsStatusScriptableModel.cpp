/*
 * Checks the stored advert placement and replaces a number that the enumeration does not declare,
 * so later readers get a known value. Reflect attaches the check to the asset's type.
 */
#include "game/brumo/models/AdsStatusScriptableModel.h"

#include "engine/reflection/SettingsCheck.h"

namespace Game::Brumo::Models {

namespace Types = Vorn::KelvoAnalytics::Types;

void AdsStatusScriptableModel::CheckSettings(std::vector<Vorn::Engine::Reflection::SettingProblem>& problems) {
  if (!Types::IsDeclared(Placement())) {
    // Reported before the reset, so the message still names the refused number.
    problems.push_back({"data.placement", std::to_string(static_cast<std::int32_t>(Placement())) +
                                              " is not an advert placement; reset to 0 (ad_on_replay)"});
    SetPlacement(Types::AdPlacement::ad_on_replay);
  }
}

void AdsStatusScriptableModel::Reflect(Vorn::Engine::Reflection::TypeBuilder<AdsStatusScriptableModel>& t) {
  t.Base<Vorn::Engine::Object>().With(
      Vorn::Engine::Reflection::SettingsCheck::Of<&AdsStatusScriptableModel::CheckSettings>());
  ReflectAsset(t);
}

}  // namespace Game::Brumo::Models
