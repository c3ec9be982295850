/*
 * Turns level, tutorial and advert data into analytics events. Each Action that reports clears the
 * reporter's parameter map, fills it with vocabulary keys and wire values, and calls ReportEvent,
 * which sends whatever the map holds at that moment. The map belongs to the reporter, not to the
 * action, so clear, fill and report must stay together and in that order. Level start and finish
 * share AddLevelKeys, and the two advert actions share FillAdvert. A level's start has to run
 * before its finish, because the start moves the counter and the timer that the finish reads.
 */
#include <cctype>

#include "analytics/metrics/actions/ReportBannerEvent.h"
#include "analytics/metrics/actions/ReportLevelFinish.h"
#include "analytics/metrics/actions/ReportLevelStart.h"
#include "analytics/metrics/actions/ReportTutorial.h"
#include "analytics/metrics/actions/ReportValues.h"
#include "analytics/metrics/actions/ReportVideoAds.h"
#include "analytics/services/LevelCounterService.h"
#include "engine/runtime/Log.h"

namespace Vorn::KelvoAnalytics::Actions::AppMetricaActions {

namespace {

using Types::AdParams;
using Types::LevelParams;

constexpr const char* Group = "Kelvo Analytics/AppMetrica";

// For enumerators written out in code only: the result of NameOf is dereferenced unchecked, so the
// value must be a declared one. Values that come from settings go through Detail::WireName
// instead.
template <class E>
std::string Key(E key) {
  return std::string(*Types::NameOf(key));
}

// A template because video and banner data are separate types; it needs only their adType and
// adPlacement. Clearing first keeps keys of an earlier event, such as a level's, out of the advert
// event.
template <class Data>
void FillAdvert(Sdk::EventParameters& parameters, const Data& data, Types::AdResult result, bool connection) {
  parameters.Clear();
  parameters.Add(Key(AdParams::ad_type), Detail::WireName(data.adType));
  parameters.Add(Key(AdParams::placement), Detail::WireName(data.adPlacement));
  parameters.Add(Key(AdParams::result), Detail::WireName(result));
  parameters.Add(Key(AdParams::connection), connection);
}

}  // namespace

std::string Detail::WireLevelName(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    // The cast to unsigned char is required: std::tolower is undefined for negative values other
    // than EOF, and a plain char can be negative for bytes outside ASCII.
    c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

std::string Detail::UndeclaredName(std::int64_t number) {
  Engine::Log::Warning("Analytics: " + std::to_string(number) +
                       " is no value of its enumeration; it is sent as its number");
  return std::to_string(number);
}

void Detail::AddLevelKeys(Sdk::EventParameters& parameters, const Components::LevelAnalyticsData& data) {
  // With number 0 and an empty name both keys are left out, and the event carries the other five.
  if (data.levelNumber > 0) parameters.Add(Key(LevelParams::level_number), data.levelNumber);
  if (!data.levelName.empty()) parameters.Add(Key(LevelParams::level_name), WireLevelName(data.levelName));
  // Comes from the counter service, not from the record, so a finish carries the same count as its
  // start as long as nothing moves the counter in between.
  parameters.Add(Key(LevelParams::level_count), Services::LevelCounterService::GetLevelIndex());
  parameters.Add(Key(LevelParams::level_diff), WireName(data.levelDifficult));
  parameters.Add(Key(LevelParams::level_type), WireName(data.levelType));
  parameters.Add(Key(LevelParams::level_loop), data.levelLoop);
  parameters.Add(Key(LevelParams::level_random), data.levelRandom);
}

// --- level

bool ReportLevelStart::Action() {
  // Has to come before AddLevelKeys reads the counter, so that the event's count includes the
  // level now starting.
  Services::LevelCounterService::IncreaseLevelIndex();
  auto& reporter = *_appMetricaReporter;
  // Starts the time that ReportLevelFinish sends when the record holds none.
  reporter.ResetTimer();
  reporter.eventParameters.Clear();
  Detail::AddLevelKeys(reporter.eventParameters, *_levelAnalyticsData);
  reporter.ReportEvent(Key(Types::EventNames::level_start));
  return true;
}

void ReportLevelStart::Reflect(Core::Base::NodeBuilder<ReportLevelStart>& t) {
  t.Base<Core::Base::CoreAction>().Group(Group);
  t.Field("_levelAnalyticsData", &ReportLevelStart::_levelAnalyticsData).Private();
  t.Field("_appMetricaReporter", &ReportLevelStart::_appMetricaReporter).Private();
}

bool ReportLevelFinish::Action() {
  auto& reporter = *_appMetricaReporter;
  const auto& data = *_levelAnalyticsData;
  auto& parameters = reporter.eventParameters;
  parameters.Clear();
  Detail::AddLevelKeys(parameters, data);
  parameters.Add(Key(LevelParams::result), Detail::WireName(data.levelResult));
  // A record with levelTime 42 sends 42. With 0, a timer reset at 100.0 and read at 137.9 sends
  // 37.
  parameters.Add(Key(LevelParams::time), data.levelTime > 0 ? data.levelTime : reporter.ElapsedTime());
  parameters.Add(Key(LevelParams::progress), data.levelProgress);
  // The service's key is "continue", which the enumeration cannot spell.
  parameters.Add("continue", data.continues);
  reporter.ReportEvent(Key(Types::EventNames::level_finish));
  return true;
}

void ReportLevelFinish::Reflect(Core::Base::NodeBuilder<ReportLevelFinish>& t) {
  t.Base<Core::Base::CoreAction>().Group(Group);
  t.Field("_levelAnalyticsData", &ReportLevelFinish::_levelAnalyticsData).Private();
  t.Field("_appMetricaReporter", &ReportLevelFinish::_appMetricaReporter).Private();
}

// --- tutorial

bool ReportTutorial::Action() {
  auto& reporter = *_appMetricaReporter;
  reporter.eventParameters.Clear();
  // The step name does not pass through WireLevelName, so capitals and spaces reach the service
  // unchanged.
  reporter.eventParameters.Add(Key(Types::TutorialParams::step_name), stepName);
  reporter.ReportEvent(Key(Types::EventNames::tutorial));
  return true;
}

void ReportTutorial::Reflect(Core::Base::NodeBuilder<ReportTutorial>& t) {
  t.Base<Core::Base::CoreAction>().Group(Group);
  t.Field("_appMetricaReporter", &ReportTutorial::_appMetricaReporter).Private();
  t.Parameter("stepName", &ReportTutorial::stepName);
}

// --- adverts

bool ReportVideoAds::Action() {
  if (!reportEventToAppMetrica) return false;
  auto& reporter = *_appMetricaReporter;
  // The network state is read at this moment, so it describes the time of the report, not the time
  // the advert was requested.
  FillAdvert(reporter.eventParameters, *_adsData, adResult, reporter.InternetStatus());
  // eventName is a parameter and may hold an undeclared number; WireName then sends its digits,
  // where Key would dereference an empty result.
  reporter.ReportEvent(Detail::WireName(eventName));
  return true;
}

void ReportVideoAds::Reflect(Core::Base::NodeBuilder<ReportVideoAds>& t) {
  t.Base<Core::Base::CoreAction>().Group(Group);
  t.Field("_appMetricaReporter", &ReportVideoAds::_appMetricaReporter).Private();
  t.Field("_adsData", &ReportVideoAds::_adsData).Private();
  t.Parameter("adResult", &ReportVideoAds::adResult);
  t.Parameter("eventName", &ReportVideoAds::eventName);
  t.Parameter("reportEventToAppMetrica", &ReportVideoAds::reportEventToAppMetrica);
  t.Input<&ReportVideoAds::Enable>("Enable");
  t.Input<&ReportVideoAds::Disable>("Disable");
}

// Takes the same path as ReportVideoAds::Action with another data component; a change to the
// advert keys belongs in FillAdvert, so that both events keep the same shape.
bool ReportBannerEvent::Action() {
  if (!reportEventToAppMetrica) return false;
  auto& reporter = *_appMetricaReporter;
  FillAdvert(reporter.eventParameters, *_bannerData, adResult, reporter.InternetStatus());
  reporter.ReportEvent(Detail::WireName(eventName));
  return true;
}

void ReportBannerEvent::Reflect(Core::Base::NodeBuilder<ReportBannerEvent>& t) {
  t.Base<Core::Base::CoreAction>().Group(Group);
  t.Field("_appMetricaReporter", &ReportBannerEvent::_appMetricaReporter).Private();
  t.Field("_bannerData", &ReportBannerEvent::_bannerData).Private();
  t.Parameter("adResult", &ReportBannerEvent::adResult);
  t.Parameter("eventName", &ReportBannerEvent::eventName);
  t.Parameter("reportEventToAppMetrica", &ReportBannerEvent::reportEventToAppMetrica);
}

}  // namespace Vorn::KelvoAnalytics::Actions::AppMetricaActions
