#pragma once
// Reports "level_start": counts the level (the stored level counter + 1), restarts the
// reporter's timer, then sends the level's record. Goes on.

#include "analytics/metrics/components/AppMetricaReporter.h"
#include "analytics/metrics/components/LevelAnalyticsData.h"
#include "core/base/CoreAction.h"

namespace Vorn::KelvoAnalytics::Actions::AppMetricaActions {

class ReportLevelStart final : public Core::Base::CoreAction {
  Core::Base::Injected<Components::LevelAnalyticsData> _levelAnalyticsData;
  Core::Base::Injected<Components::AppMetricaReporter> _appMetricaReporter;

 public:
  static void Reflect(Core::Base::NodeBuilder<ReportLevelStart>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::KelvoAnalytics::Actions::AppMetricaActions
