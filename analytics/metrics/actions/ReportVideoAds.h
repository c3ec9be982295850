#pragma once
// Reports a video advert event (its `eventName`) with the type and placement of the
// entity's VideoAdsData, the result set here and whether the device is online. With
// reportEventToAppMetrica off it sends nothing and stops its chain.

#include "analytics/ads/components/VideoAdsData.h"
#include "analytics/metrics/components/AppMetricaReporter.h"
#include "analytics/types/Vocabulary.h"
#include "core/base/CoreAction.h"
#include "core/base/Ports.h"

namespace Vorn::KelvoAnalytics::Actions::AppMetricaActions {

class ReportVideoAds final : public Core::Base::CoreAction {
  Core::Base::Injected<Components::AppMetricaReporter> _appMetricaReporter;
  Core::Base::Injected<Components::VideoAdsData> _adsData;

 public:
  Types::AdResult adResult = Types::AdResult::success;
  Types::EventNames eventName = Types::EventNames::level_start;
  bool reportEventToAppMetrica = true;
  // Bound to nothing: invoking them does nothing.
  Core::Base::InputCorePort Enable;
  Core::Base::InputCorePort Disable;

  static void Reflect(Core::Base::NodeBuilder<ReportVideoAds>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::KelvoAnalytics::Actions::AppMetricaActions
