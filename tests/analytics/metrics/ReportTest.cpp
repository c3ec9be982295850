// The analytics events as the service receives them: names, keys, values and their order,
// the level counter across runs, the timer on the unscaled clock, the advert reports and
// what the reporter logs.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "analytics/ads/components/BannerAdsData.h"
#include "analytics/ads/components/VideoAdsData.h"
#include "analytics/metrics/actions/ReportBannerEvent.h"
#include "analytics/metrics/actions/ReportLevelFinish.h"
#include "analytics/metrics/actions/ReportLevelStart.h"
#include "analytics/metrics/actions/ReportTutorial.h"
#include "analytics/metrics/actions/ReportValues.h"
#include "analytics/metrics/actions/ReportVideoAds.h"
#include "analytics/metrics/components/AppMetricaReporter.h"
#include "analytics/metrics/components/LevelAnalyticsData.h"
#include "analytics/services/LevelCounterService.h"
#include "support/AdTestWorld.h"

namespace Vorn::Testing::Reports {
namespace {

namespace Types = KelvoAnalytics::Types;
namespace Reports = KelvoAnalytics::Actions::AppMetricaActions;
using KelvoAnalytics::Components::AppMetricaReporter;
using KelvoAnalytics::Components::LevelAnalyticsData;

// Builds one graph with the data components, the reporter and the five report actions, and spawns
// it in a test world. A test fills in the component fields, invokes an action's Execute port and
// compares the last line sent with the expected JSON. The level counter and the run's timer reach
// beyond a single component, so tests set or reset them before they check exact numbers. The raw
// pointers are taken while the graph is built and used after it is spawned, so the components must
// keep their addresses.
class ReportTest : public ::testing::Test {
 protected:
  ReportTest() {
    GraphBuilder graph("Level");
    data = &graph.Component<LevelAnalyticsData>();
    reporter = &graph.Component<AppMetricaReporter>();
    video = &graph.Component<KelvoAnalytics::Components::VideoAdsData>();
    banner = &graph.Component<KelvoAnalytics::Components::BannerAdsData>();
    start = &graph.Action<Reports::ReportLevelStart>();
    finish = &graph.Action<Reports::ReportLevelFinish>();
    tutorial = &graph.Action<Reports::ReportTutorial>();
    videoReport = &graph.Action<Reports::ReportVideoAds>();
    bannerReport = &graph.Action<Reports::ReportBannerEvent>();
    // Spawning comes last because Release gives the finished graph away; every pointer above has
    // to be taken before it.
    t.world.Spawn(graph.Release());
  }
  // The last event sent, as its line reads.
  nlohmann::ordered_json Last() {
    // With nothing sent this yields a null value instead of calling back() on an empty list, so a
    // missing event shows up as a failed comparison and not as a crash.
    auto events = t.SentEvents();
    return events.empty() ? nlohmann::ordered_json() : events.back();
  }
  // The ordered JSON type keeps the keys as they were sent, so comparing the dumped text checks
  // their order along with their values.
  std::string Values() { return Last()["values"].dump(); }

  AdTestWorld t;
  LevelAnalyticsData* data = nullptr;
  AppMetricaReporter* reporter = nullptr;
  KelvoAnalytics::Components::VideoAdsData* video = nullptr;
  KelvoAnalytics::Components::BannerAdsData* banner = nullptr;
  Reports::ReportLevelStart* start = nullptr;
  Reports::ReportLevelFinish* finish = nullptr;
  Reports::ReportTutorial* tutorial = nullptr;
  Reports::ReportVideoAds* videoReport = nullptr;
  Reports::ReportBannerEvent* bannerReport = nullptr;
};

// Level number and name are left unset here, and their keys are then missing from the event
// altogether instead of being sent empty.
TEST_F(ReportTest, ALevelStartWithoutNumberOrNameSendsFiveKeysFromTheCounterOn) {
  start->Execute.Invoke();
  EXPECT_EQ(Last()["event"], "level_start");
  EXPECT_EQ(Values(),
            R"({"level_count":1,"level_diff":"normal","level_type":"normal","level_loop":1,"level_random":false})");
  EXPECT_EQ(KelvoAnalytics::Services::LevelCounterService::GetLevelIndex(), 1) << "a fresh install's first start";
}

TEST_F(ReportTest, ALevelsStartAndFinishCarryTheKeysInTheirOrderAndTheSameCount) {
  // The stored index is the count of the last start: from 41, the next start sends 42 and the
  // finish repeats 42.
  KelvoAnalytics::Services::LevelCounterService::SetLevelIndex(41);
  data->levelNumber = 3;
  data->levelName = "Forest Level 2";
  data->levelDifficult = Types::LevelDifficult::hard;
  data->levelType = Types::LevelType::boss;
  data->levelLoop = 2;
  data->levelRandom = true;
  data->levelResult = Types::LevelResult::lose;
  data->levelProgress = 70;
  data->continues = 1;
  // These two seconds must not show up in the finish. If the start did not restart the timer, the
  // finish below would report 61 instead of 59.
  t.StepSeconds(2);
  start->Execute.Invoke();
  EXPECT_EQ(Values(), R"({"level_number":3,"level_name":"forest_level_2","level_count":42,"level_diff":"hard",)"
                      R"("level_type":"boss","level_loop":2,"level_random":true})");
  // 599 steps of 0.1 s make 59.9 s, which is sent as 59: the fraction is dropped, where rounding
  // would give 60.
  t.world.Step(599, 0.1f);  // 59.9 s
  finish->Execute.Invoke();
  EXPECT_EQ(Last()["event"], "level_finish");
  EXPECT_EQ(Values(), R"({"level_number":3,"level_name":"forest_level_2","level_count":42,"level_diff":"hard",)"
                      R"("level_type":"boss","level_loop":2,"level_random":true,"result":"lose","time":59,)"
                      R"("progress":70,"continue":1})");
  data->levelTime = 12;
  finish->Execute.Invoke();
  EXPECT_EQ(Last()["values"]["time"], 12) << "a level time given replaces the measured one";
  EXPECT_EQ(KelvoAnalytics::Services::LevelCounterService::GetLevelIndex(), 42) << "only a start counts";
}

TEST_F(ReportTest, TheTimerIsOneForTheRunAndCountsUnscaledTime) {
  // At half speed the scaled clock would read 5 s after these 40 steps of 0.25 s; the expected 10
  // s proves that the timer ignores the time scale.
  t.world.App().GetTime().SetTimeScale(0.5f);
  t.world.Step(40, 0.25f);
  EXPECT_EQ(reporter->ElapsedTime(), 10) << "before any level start, from the program's start";
  reporter->ResetTimer();
  t.world.Step(16, 0.25f);
  // A reporter spawned after the reset reads the same 4 s (16 steps of 0.25 s), so the starting
  // point is shared between reporters and not kept in each one.
  GraphBuilder other("Other");
  auto& second = other.Component<AppMetricaReporter>();
  t.world.Spawn(other.Release());
  EXPECT_EQ(second.ElapsedTime(), 4);
}

TEST_F(ReportTest, AdvertReportsSendTypePlacementResultAndConnectionOrStopTheirChain) {
  video->adType = Types::AdType::rewarded;
  video->adPlacement = Types::AdPlacement::additional_reward_on_win;
  videoReport->eventName = Types::EventNames::video_ads_watch;
  videoReport->adResult = Types::AdResult::watched;
  videoReport->Execute.Invoke();
  EXPECT_EQ(Last()["event"], "video_ads_watch");
  EXPECT_EQ(Values(),
            R"({"ad_type":"rewarded","placement":"additional_reward_on_win","result":"watched","connection":true})");

  // The connection value follows the device's reachability when the report is made, so replacing
  // the probe turns it to false for the next report.
  t.device->SetReachabilityProbe([] { return Engine::NetworkReachability::NotReachable; });
  banner->adType = Types::AdType::banner;
  banner->adPlacement = Types::AdPlacement::merge_banner;
  bannerReport->eventName = Types::EventNames::video_ads_started;
  bannerReport->adResult = Types::AdResult::clicked;
  bannerReport->Execute.Invoke();
  EXPECT_EQ(Values(), R"({"ad_type":"banner","placement":"merge_banner","result":"clicked","connection":false})");

  const std::size_t sent = t.SentEvents().size();
  int executed = 0;
  // OnExecuted is what hands control to the next action. With reporting switched off, Execute must
  // neither send nor fire it.
  videoReport->OnExecuted.AddListener(Engine::Callback::From([&] { ++executed; }));
  videoReport->reportEventToAppMetrica = false;
  // The entry is put straight into the reporter's parameters; finding it afterwards shows that the
  // switched-off action returned without clearing them.
  reporter->eventParameters.Add("kept", 1);
  videoReport->Execute.Invoke();
  EXPECT_EQ(t.SentEvents().size(), sent);
  EXPECT_EQ(executed, 0) << "the chain stops";
  EXPECT_NE(reporter->eventParameters.Find("kept"), nullptr) << "and the map is left as it was";
}

TEST_F(ReportTest, ATutorialStepIsSentAsSetAndTheDebugLogNamesEachEventBeforeItGoes) {
  reporter->debugLog = true;
  int reported = 0;
  // The log is checked inside the callback, which proves the line was already written when
  // OnReported fired. An expectation in a callback that never runs would pass unnoticed, hence the
  // count checked at the end.
  reporter->OnReported.AddListener(Engine::Callback::From([&] {
    ++reported;
    EXPECT_TRUE(t.world.LogLines().Contains("KelvoAnalytics Report Event: tutorial"));
  }));
  // Capitals and spaces in a step name go out unchanged, unlike a level name, which is rewritten.
  tutorial->stepName = "03 Merge Two";
  tutorial->Execute.Invoke();
  EXPECT_EQ(Last()["event"], "tutorial");
  EXPECT_EQ(Values(), R"({"step_name":"03 Merge Two"})");
  EXPECT_EQ(reported, 1);
}

TEST_F(ReportTest, ARequestOnlyFiresItsPortAndAnUnknownValueIsSentAsItsNumber) {
  int requested = 0;
  reporter->OnReportRequested.AddListener(Engine::Callback::From([&] { ++requested; }));
  reporter->RequestReport.Invoke();
  EXPECT_EQ(requested, 1);
  EXPECT_TRUE(t.SentEvents().empty());
  // 9 has no name in the enumeration. The event still goes out, with the number as text, and the
  // log reports the odd value.
  data->levelType = static_cast<Types::LevelType>(9);
  start->Execute.Invoke();
  EXPECT_EQ(Last()["values"]["level_type"], "9");
  EXPECT_TRUE(t.world.LogLines().Contains("9 is no value of its enumeration"));
}

TEST(LevelNames, AreSentLowerCaseWithUnderscores) {
  EXPECT_EQ(Reports::Detail::WireLevelName("Forest Level 2"), "forest_level_2");
  // Each space becomes one underscore and nothing is trimmed, so two spaces on either side give
  // two underscores on either side.
  EXPECT_EQ(Reports::Detail::WireLevelName("  Desert  "), "__desert__");
  EXPECT_EQ(Reports::Detail::WireLevelName(""), "");
}

}  // namespace
}  // namespace Vorn::Testing::Reports
