#pragma once
// Gates an advert offer on the recorded advert: another placement recorded fires
// AnotherPlacement, a watched advert of this placement fires Watched, and both stop the
// chain; otherwise (no advert of this placement watched) the chain goes on.

#include "analytics/types/Vocabulary.h"
#include "core/base/CoreAction.h"
#include "core/base/Ports.h"
#include "game/brumo/components/AdsStatusHolder.h"

namespace Game::Brumo::Actions {

class CheckAdsStatus final : public Vorn::Core::Base::CoreAction {
  Vorn::Core::Base::Injected<Components::AdsStatusHolder> adsStatus;

 public:
  Vorn::KelvoAnalytics::Types::AdPlacement placement = Vorn::KelvoAnalytics::Types::AdPlacement::ad_on_replay;
  Vorn::Core::Base::OutputCorePort Watched;
  Vorn::Core::Base::OutputCorePort AnotherPlacement;

  static void Reflect(Vorn::Core::Base::NodeBuilder<CheckAdsStatus>& t);

 protected:
  bool Action() override;
};

}  // namespace Game::Brumo::Actions
