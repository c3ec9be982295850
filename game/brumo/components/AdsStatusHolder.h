#pragma once
// Hands the ad-status asset to graphs: the level-end nodes ask whether the recorded advert
// was watched or clicked.

#include "analytics/types/Vocabulary.h"
#include "core/base/CoreComponent.h"
#include "game/brumo/models/AdsStatusScriptableModel.h"

namespace Game::Brumo::Components {

class AdsStatusHolder final : public Vorn::Core::Base::CoreComponent {
 public:
  Vorn::Engine::Ref<Models::AdsStatusScriptableModel> adsStatusModel;

  // The asset's Watched / Clicked. The placement is accepted and not consulted: the asset
  // records one status, whatever the placement. ConfigurationError without an asset.
  bool IsWatched(Vorn::KelvoAnalytics::Types::AdPlacement placement) const;
  bool IsClicked(Vorn::KelvoAnalytics::Types::AdPlacement placement) const;

  // The asset, or ConfigurationError "adsStatusModel is not set".
  Models::AdsStatusScriptableModel& Asset() const;

  static void Reflect(Vorn::Core::Base::NodeBuilder<AdsStatusHolder>& t);

 protected:
  void Configure() override;
};

}  // namespace Game::Brumo::Components
