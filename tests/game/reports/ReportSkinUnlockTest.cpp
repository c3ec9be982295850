// The creature-unlock report: the item of the highest level, its name as the service takes
// it and as its kind, and a counter that names no item.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "analytics/metrics/components/AppMetricaReporter.h"
#include "game/reports/ReportSkinUnlock.h"
#include "modules/merge/components/DragMergeItemModelHolder.h"
#include "modules/merge/models/DragMergeItemScriptableList.h"
#include "modules/resources/components/QuantitativeResourceHandler.h"
#include "modules/resources/models/QuantitativeResourceScriptableModel.h"
#include "support/AdTestWorld.h"

namespace Vorn::Testing::SkinUnlock {
namespace {

namespace Types = KelvoAnalytics::Types;
using KelvoAnalytics::Actions::AppMetricaActions::ReportSkinUnlock;

// Builds one object holding the reporter, the level counter, the item catalogue and the action
// under test. A test sets the counter, invokes Execute and then looks at three results: the events
// sent, the log lines, and how often OnExecuted let the chain go on.
class ReportSkinUnlockTest : public ::testing::Test {
 protected:
  ReportSkinUnlockTest() {
    auto items = std::make_shared<DragMergeMatch::Models::DragMergeItemScriptableList::List>();
    // Levels count from one: level 1 is the first name, level 2 is Raptor 02, and level 3 is the
    // item left without a name.
    for (const char* name : {"Pip 01", "Raptor 02", ""}) {
      auto item = std::make_shared<DragMergeMatch::Models::DragMergeItemModel>();
      item->SetName(name);
      items->push_back(item);
    }
    catalogue.SetData(items);
    GraphBuilder graph("Board");
    graph.Component<KelvoAnalytics::Components::AppMetricaReporter>();
    graph.Component<QuantitativeResource::Components::QuantitativeResourceHandler>().quantitativeResource = &highest;
    graph.Component<DragMergeMatch::Components::DragMergeItemModelHolder>()._itemList = &catalogue;
    report = &graph.Action<ReportSkinUnlock>();
    report->skinRarity = Types::SkinRarity::epic;
    report->skinUnlockType = Types::SkinUnlockType::specific_currency;
    // Counts how often the action passes control on, which is how the tests tell a finished report
    // from a stopped one.
    report->OnExecuted.AddListener(Engine::Callback::From([this] { ++executed; }));
    t.world.Spawn(graph.Release());
  }

  AdTestWorld t;
  DragMergeMatch::Models::DragMergeItemScriptableList catalogue{"ItemCatalogue"};
  QuantitativeResource::Models::QuantitativeResourceScriptableModel highest{"MaxItemLevel"};
  ReportSkinUnlock* report = nullptr;
  int executed = 0;
};

TEST_F(ReportSkinUnlockTest, SendsTheNameOfTheHighestLevelsItemAndItsKindThenLogsReported) {
  // Level 2 picks the second item. Its name, Raptor 02, is sent in lower case with the space
  // turned into an underscore, raptor_02, and the kind is that text without its digits, raptor_.
  highest.SetAmount(2);
  report->Execute.Invoke();
  const auto events = t.SentEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["event"], "skin_unlock");
  EXPECT_EQ(
      events[0]["values"].dump(),
      R"({"skin_type":"raptor_","skin_name":"raptor_02","skin_rarity":"epic","unlock_type":"specific_currency"})");
  EXPECT_TRUE(t.world.LogLines().Contains("Reported"));
  EXPECT_EQ(executed, 1);
}

TEST_F(ReportSkinUnlockTest, ACounterThatNamesNoItemOrAnItemWithoutANameSendsNothing) {
  // With three items in the catalogue, 0 lies below the first level and 4 above the last, which
  // gives the two log lines counted below. Level 3 does find an item, but one without a name, and
  // that has a message of its own.
  for (int level : {0, 3, 4}) {
    highest.SetAmount(level);
    report->Execute.Invoke();
  }
  EXPECT_TRUE(t.SentEvents().empty());
  EXPECT_EQ(executed, 0) << "the chain stops";
  EXPECT_EQ(t.world.LogLines().Count("ReportSkinUnlock: level"), 2u);
  EXPECT_TRUE(t.world.LogLines().Contains("has no name; nothing is reported"));
}

}  // namespace
}  // namespace Vorn::Testing::SkinUnlock
