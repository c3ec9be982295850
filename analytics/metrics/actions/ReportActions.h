#pragma once
// One action per analytics event: each clears its reporter's parameters, fills them in the
// order the analytics service expects, sends the event through the reporter and goes on.
// "level_start" first counts the level and restarts the timer; the advert reports stop
// their chain, sending nothing, while `reportEventToAppMetrica` is off.

#include <string>
#include <string_view>

#include "analytics/ads/components/BannerAdsData.h"
#include "analytics/ads/components/VideoAdsData.h"
#include "analytics/metrics/components/AppMetricaReporter.h"
#include "analytics/metrics/components/LevelAnalyticsData.h"
#include "analytics/types/Vocabulary.h"
#include "core/base/CoreAction.h"
#include "core/base/Ports.h"

namespace Vorn::KelvoAnalytics::Actions::AppMetricaActions {

class ReportLevelStart final : public Core::Base::CoreAction {
  Core::Base::Injected<Components::LevelAnalyticsData> _levelAnalyticsData;
  Core::Base::Injected<Components::AppMetricaReporter> _appMetricaReporter;

 public:
  static void Reflect(Core::Base::NodeBuilder<ReportLevelStart>& t);

 protected:
  bool Action() override;
};

class ReportLevelFinish final : public Core::Base::CoreAction {
  Core::Base::Injected<Components::LevelAnalyticsData> _levelAnalyticsData;
  Core::Base::Injected<Components::AppMetricaReporter> _appMetricaReporter;

 public:
  static void Reflect(Core::Base::NodeBuilder<ReportLevelFinish>& t);

 protected:
  bool Action() override;
};

class ReportTutorial final : public Core::Base::CoreAction {
  Core::Base::Injected<Components::AppMetricaReporter> _appMetricaReporter;

 public:
  std::string stepName = "01_StepName";

  static void Reflect(Core::Base::NodeBuilder<ReportTutorial>& t);

 protected:
  bool Action() override;
};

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

class ReportBannerEvent final : public Core::Base::CoreAction {
  Core::Base::Injected<Components::AppMetricaReporter> _appMetricaReporter;
  Core::Base::Injected<Components::BannerAdsData> _bannerData;

 public:
  Types::AdResult adResult = Types::AdResult::success;
  Types::EventNames eventName = Types::EventNames::level_start;
  bool reportEventToAppMetrica = true;

  static void Reflect(Core::Base::NodeBuilder<ReportBannerEvent>& t);

 protected:
  bool Action() override;
};

namespace Detail {
// A level name as the service takes it: spaces to "_", lower case ("Forest Level 2" ->
// "forest_level_2").
std::string WireLevelName(std::string_view name);
std::string UndeclaredName(std::int64_t number);
// The wire name of a value; a number its enumeration does not declare is sent as its digits
// with a warning, so the event still goes.
template <Types::Vocabulary E>
std::string WireName(E value) {
  if (auto name = Types::NameOf(value)) return std::string(*name);
  return UndeclaredName(static_cast<std::int64_t>(value));
}
// The seven keys the start and finish events share, in their order.
void AddLevelKeys(Sdk::EventParameters& parameters, const Components::LevelAnalyticsData& data);
}  // namespace Detail

}  // namespace Vorn::KelvoAnalytics::Actions::AppMetricaActions
