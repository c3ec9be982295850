/*
 * Registers the analytics components and the report actions that get them injected, all under one
 * module name, and offers a reset of the state they keep for the whole process. The reset is
 * independent of registration and leaves the registry alone.
 */
#include "analytics/metrics/Register.h"

#include "analytics/metrics/actions/ReportBannerEvent.h"
#include "analytics/metrics/actions/ReportLevelFinish.h"
#include "analytics/metrics/actions/ReportLevelStart.h"
#include "analytics/metrics/actions/ReportTutorial.h"
#include "analytics/metrics/actions/ReportValues.h"
#include "analytics/metrics/actions/ReportVideoAds.h"
#include "analytics/metrics/components/AppMetricaReporter.h"
#include "analytics/metrics/components/LevelAnalyticsData.h"
#include "engine/reflection/Registry.h"

namespace Vorn::KelvoAnalytics::Metrics {

void RegisterAll(Engine::Reflection::Registry& registry) {
  // The module must be opened before the first Add; a false answer skips the whole list.
  if (!registry.BeginModule("Vorn.KelvoAnalytics.Metrics")) return;
  namespace Reports = Actions::AppMetricaActions;
  registry.Add<Components::AppMetricaReporter>();
  registry.Add<Components::LevelAnalyticsData>();
  registry.Add<Reports::ReportLevelStart>();
  registry.Add<Reports::ReportLevelFinish>();
  registry.Add<Reports::ReportTutorial>();
  registry.Add<Reports::ReportVideoAds>();
  registry.Add<Reports::ReportBannerEvent>();
}

void ResetProcessState() {
  // Only the reporter is reset here; a new component with static state needs its own call.
  Components::AppMetricaReporter::ResetProcessState();
}

}  // namespace Vorn::KelvoAnalytics::Metrics
