/*
 * A chain action whose Action fills the injected reporter's parameter map from the banner data and
 * the result set here, then sends it under eventName.
 */
#pragma once
// Reports a banner event as ReportVideoAds does, with the entity's BannerAdsData.

#include "analytics/ads/components/BannerAdsData.h"
#include "analytics/metrics/components/AppMetricaReporter.h"
#include "analytics/types/Vocabulary.h"
#include "core/base/CoreAction.h"

namespace Vorn::KelvoAnalytics::Actions::AppMetricaActions {

class ReportBannerEvent final : public Core::Base::CoreAction {
  Core::Base::Injected<Components::AppMetricaReporter> _appMetricaReporter;
  Core::Base::Injected<Components::BannerAdsData> _bannerData;

 public:
  Types::AdResult adResult = Types::AdResult::success;
  Types::EventNames eventName = Types::EventNames::level_start;
  // When false, Action leaves before touching the reporter, so the parameter map keeps what the
  // last report put there.
  bool reportEventToAppMetrica = true;

  static void Reflect(Core::Base::NodeBuilder<ReportBannerEvent>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::KelvoAnalytics::Actions::AppMetricaActions
