#pragma once
// Reports "tutorial" with the step's name as set. Goes on.

#include <string>

#include "analytics/metrics/components/AppMetricaReporter.h"
#include "core/base/CoreAction.h"

namespace Vorn::KelvoAnalytics::Actions::AppMetricaActions {

class ReportTutorial final : public Core::Base::CoreAction {
  Core::Base::Injected<Components::AppMetricaReporter> _appMetricaReporter;

 public:
  std::string stepName = "01_StepName";

  static void Reflect(Core::Base::NodeBuilder<ReportTutorial>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::KelvoAnalytics::Actions::AppMetricaActions
