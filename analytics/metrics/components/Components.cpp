// The reporter and the level record.
#include <cmath>
#include <limits>

#include "analytics/metrics/components/AppMetricaReporter.h"
#include "analytics/metrics/components/LevelAnalyticsData.h"
#include "analytics/sdk/Services.h"
#include "engine/device/Device.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"

namespace Vorn::KelvoAnalytics::Components {

namespace {

// Leaves a declared value alone; otherwise records one problem under the field's name and puts the
// fallback in place. The fallback must itself be declared, since its name is dereferenced
// unchecked.
template <class E>
void CheckVocabulary(E& value, E fallback, const char* field, const char* what,
                     std::vector<Engine::Reflection::SettingProblem>& problems) {
  if (Types::IsDeclared(value)) return;
  problems.push_back({field, std::to_string(static_cast<std::int32_t>(value)) + " is not " + what + "; reset to " +
                                 std::string(*Types::NameOf(fallback))});
  // Assigned last, because the message above quotes the rejected number.
  value = fallback;
}

}  // namespace

// --- AppMetricaReporter

float AppMetricaReporter::_resetTime = 0;

void AppMetricaReporter::Configure() {
  // The SDKs send what they hold when the game is paused or quits.
  if (Engine::Application* app = App()) Sdk::SdkPump::Of(*app);
}

// Without an application the clock reads 0, so ElapsedTime then yields 0 or, after an earlier
// reset, a negative number.
double AppMetricaReporter::UnscaledClock() const {
  const Engine::Application* app = App();
  return app ? app->GetTime().UnscaledTime() : 0.0;
}

// Sends the map as it stands and does not clear it, so callers clear before they fill. OnReported
// fires after both SDK calls have returned; no result of the sending is checked.
void AppMetricaReporter::ReportEvent(std::string_view eventName) {
  if (debugLog) Engine::Log::Info("KelvoAnalytics Report Event: " + std::string(eventName));
  auto& analytics = Sdk::Services::Current().Analytics();
  analytics.ReportEvent(eventName, eventParameters);
  analytics.SendEventsBuffer();
  OnReported.Invoke();
}

void AppMetricaReporter::ResetTimer() {
  // Narrowing to float costs precision as the run grows: near 100000 seconds floats lie 1/128
  // second apart, so the stored start can be off by up to 1/256 second.
  _resetTime = static_cast<float>(UnscaledClock());
}

std::int32_t AppMetricaReporter::ElapsedTime() const {
  // Truncation goes toward zero: 59.99 becomes 59 and -0.5 becomes 0.
  const double elapsed = std::trunc(UnscaledClock() - static_cast<double>(_resetTime));
  // The negated comparison also catches NaN, which fails every ordered comparison. Both limits are
  // handled before the cast, because converting NaN or an out-of-range double to an integer is
  // undefined.
  if (!(elapsed > std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
  if (elapsed >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
    return std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<std::int32_t>(elapsed);
}

bool AppMetricaReporter::InternetStatus() const {
  return Engine::Device::Current().IsNetworkReachable();
}

void AppMetricaReporter::Reflect(Core::Base::NodeBuilder<AppMetricaReporter>& t) {
  t.Base<Core::Base::CoreComponent>().Group("Kelvo Analytics");
  t.Field("debugLog", &AppMetricaReporter::debugLog);
  // Invoking RequestReport only fires OnReportRequested. No event is sent by that alone; a report
  // action has to run and call ReportEvent.
  t.Input<&AppMetricaReporter::RequestReport, &AppMetricaReporter::OnRequestReportInvoke>("RequestReport");
  t.Output<&AppMetricaReporter::OnReportRequested>("OnReportRequested");
  t.Output<&AppMetricaReporter::OnReported>("OnReported");
  t.Internal(&AppMetricaReporter::eventParameters);
  t.Method<&AppMetricaReporter::ResetTimer>("ResetTimer");
  t.Method<&AppMetricaReporter::OnRequestReportInvoke>("OnRequestReportInvoke");
}

// --- LevelAnalyticsData

void LevelAnalyticsData::CheckSettings(std::vector<Engine::Reflection::SettingProblem>& problems) {
  // The three enumeration fields are repaired in place, so that the report actions find a wire
  // name for them. The numeric fields get their lower limits in Reflect instead.
  CheckVocabulary(levelDifficult, Types::LevelDifficult::normal, "levelDifficult", "a level difficulty", problems);
  CheckVocabulary(levelType, Types::LevelType::normal, "levelType", "a level type", problems);
  CheckVocabulary(levelResult, Types::LevelResult::win, "levelResult", "a level result", problems);
}

void LevelAnalyticsData::Reflect(Core::Base::NodeBuilder<LevelAnalyticsData>& t) {
  t.Base<Core::Base::CoreComponent>()
      .Group("Kelvo Analytics")
      .With(Engine::Reflection::SettingsCheck::Of<&LevelAnalyticsData::CheckSettings>());
  t.Field("levelNumber", &LevelAnalyticsData::levelNumber).AtLeast(0);
  t.Field("levelName", &LevelAnalyticsData::levelName);
  t.Field("levelDifficult", &LevelAnalyticsData::levelDifficult);
  t.Field("levelType", &LevelAnalyticsData::levelType);
  t.Field("levelLoop", &LevelAnalyticsData::levelLoop).AtLeast(0);
  t.Field("levelRandom", &LevelAnalyticsData::levelRandom);
  t.Field("levelResult", &LevelAnalyticsData::levelResult);
  t.Field("levelProgress", &LevelAnalyticsData::levelProgress).AtLeast(0);
  t.Field("continues", &LevelAnalyticsData::continues).AtLeast(0);
  // The lower limit 0 doubles as "not set": ReportLevelFinish then sends the reporter's measured
  // time.
  t.Field("levelTime", &LevelAnalyticsData::levelTime).AtLeast(0).HideInInspector();
}

}  // namespace Vorn::KelvoAnalytics::Components
