#pragma once
// Reports "level_finish": the level's record with its result, time (the record's when set,
// else the seconds since the last level start), progress and continues. Goes on.

#include "analytics/metrics/components/AppMetricaReporter.h"
#include "analytics/metrics/components/LevelAnalyticsData.h"
#include "core/base/CoreAction.h"

namespace Vorn::KelvoAnalytics::Actions::AppMetricaActions {

class ReportLevelFinish final : public Core::Base::CoreAction {
  Core::Base::Injected<Components::LevelAnalyticsData> _levelAnalyticsData;
  Core::Base::Injected<Components::AppMetricaReporter> _appMetricaReporter;

 public:
  static void Reflect(Core::Base::NodeBuilder<ReportLevelFinish>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::KelvoAnalytics::Actions::AppMetricaActions
