#pragma once
// Records the outcome of an advert in the ad-status asset. Goes on.

#include "analytics/types/Vocabulary.h"
#include "core/base/CoreAction.h"
#include "game/brumo/components/AdsStatusHolder.h"

namespace Game::Brumo::Actions {

class SetAdsStatus final : public Vorn::Core::Base::CoreAction {
  Vorn::Core::Base::Injected<Components::AdsStatusHolder> adsStatus;

 public:
  Vorn::KelvoAnalytics::Types::AdPlacement placement = Vorn::KelvoAnalytics::Types::AdPlacement::ad_on_replay;
  bool watched = false;
  bool clicked = false;

  static void Reflect(Vorn::Core::Base::NodeBuilder<SetAdsStatus>& t);

 protected:
  bool Action() override;
};

}  // namespace Game::Brumo::Actions
