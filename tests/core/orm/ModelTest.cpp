// Records: SetField's change rules, change listeners, GUIDs, the JSON form and Clone.
#include <cmath>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "core/orm/Model.h"
#include "core/orm/examples/ScriptableSimpleModel.h"
#include "core/orm/examples/SimpleModel.h"
#include "engine/json/Json.h"
#include "engine/runtime/Guid.h"
#include "support/World.h"
#include "tests/core/orm/OrmTestTypes.h"

namespace Vorn::Testing::Orm {
namespace {

using Core::Examples::Models::ScriptableSimpleModel;
using Core::Examples::Models::SimpleModel;

// Holds a record whose changes are all heard by the recorder, so a test can tell a real change
// from a value that was merely set again.
class ModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestTypes();
    record.AddPropertyChangedListener(recorder.Listener());
  }
  Engine::ScopedLogCapture log;
  EveryFieldRecord record;
  ChangeRecorder recorder;
};

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

TEST_F(ModelTest, SettingAFieldToAValueItEqualsIsNoChangeAndNotifiesNobody) {
  Engine::Object object("o");
  // These lines write the fields directly and so go round Set and its listeners. The recorder must
  // still be empty when the rows begin, or the last check would fail.
  record.ratio = NaN;
  record.target = &object;
  record.mood = Mood::Angry;
  record.label = "x";
  record.note = "";
  // Each row sets a field to a value equal to what it holds under SetField's rules.
  EXPECT_FALSE(record.Set(record.flag, false, "Flag"));
  EXPECT_FALSE(record.Set(record.count, 0, "Count"));
  // NaN compares unequal even to itself, so a plain comparison would report a change at every set.
  // The payload 7 makes this a NaN with other bits than the one stored.
  EXPECT_FALSE(record.Set(record.ratio, std::nanf("7"), "Ratio")) << "NaN equals any NaN";
  EXPECT_FALSE(record.Set(record.mood, Mood::Angry, "Mood"));
  EXPECT_FALSE(record.Set(record.label, std::string("x"), "Label"));
  EXPECT_FALSE(record.Set(record.note, std::string(), "Note")) << "zero-length equals zero-length";
  EXPECT_FALSE(record.Set(record.target, Engine::Ref<Engine::Object>(&object), "Target"));
  record.ratio = 0.0f;
  EXPECT_FALSE(record.Set(record.ratio, -0.0f, "Ratio")) << "0 equals -0";
  // The sign is tested because 0 and -0 compare equal: only the sign bit can show that the old
  // value was left in place.
  EXPECT_TRUE(std::signbit(record.ratio) == false) << "an equal value is not stored";
  EXPECT_TRUE(recorder.changes.empty());
}

TEST_F(ModelTest, SettingADifferentValueStoresItAndNamesThePropertyToTheListener) {
  Engine::Object object("o");
  struct Row {
    const char* property;
    std::function<bool()> set;
  };
  // Each row changes another field from its default, so no row depends on the one before it. The
  // lambdas refer to the record and the object, which must outlive the loop.
  const std::vector<Row> rows = {
      {"Flag", [&] { return record.Set(record.flag, true, "Flag"); }},
      {"Count", [&] { return record.Set(record.count, -3, "Count"); }},
      {"Ratio", [&] { return record.Set(record.ratio, NaN, "Ratio"); }},
      {"Mood", [&] { return record.Set(record.mood, Mood::Busy, "Mood"); }},
      {"Label", [&] { return record.Set(record.label, std::string("y"), "Label"); }},
      {"Note", [&] { return record.Set(record.note, std::string(), "Note"); }},
      {"Target", [&] { return record.Set(record.target, Engine::Ref<Engine::Object>(&object), "Target"); }},
  };
  for (const Row& row : rows) {
    // Cleared for each row, so the count of 1 below means one notification per change and not a
    // running total.
    recorder.changes.clear();
    EXPECT_TRUE(row.set()) << row.property;
    ASSERT_EQ(recorder.changes.size(), 1u) << row.property;
    EXPECT_EQ(recorder.changes[0].property, row.property);
    EXPECT_EQ(recorder.changes[0].sender, &record);
  }
  EXPECT_TRUE(record.flag);
  EXPECT_EQ(record.count, -3);
  EXPECT_TRUE(std::isnan(record.ratio));
  EXPECT_EQ(record.mood, Mood::Busy);
  EXPECT_EQ(record.label, "y");
  EXPECT_EQ(record.note, std::optional<std::string>(""));
  EXPECT_EQ(record.target.Get(), &object);
}

// For an optional string, no value and a value of length zero are two states. Of the three sets
// the first keeps no value, and the other two go to zero length and back, which makes two changes.
TEST_F(ModelTest, AnEmptyStringReferenceAndTheZeroLengthStringDiffer) {
  ASSERT_FALSE(record.note.has_value());
  EXPECT_FALSE(record.Set(record.note, std::nullopt, "Note"));
  EXPECT_TRUE(record.Set(record.note, std::string(), "Note"));
  EXPECT_TRUE(record.Set(record.note, std::nullopt, "Note"));
  EXPECT_EQ(recorder.changes.size(), 2u);
}

TEST_F(ModelTest, ADestroyedObjectCountsAsAnEmptyReference) {
  auto object = std::make_unique<Engine::Object>("gone");
  record.target = object.get();
  // Once its object is destroyed, the stored reference equals null. Setting null is then no
  // change, although the field had been given an object.
  object.reset();
  EXPECT_FALSE(record.Set(record.target, nullptr, "Target"));
  EXPECT_TRUE(recorder.changes.empty());
}

TEST_F(ModelTest, ASetterThatNamesNoPropertyIsNamedAfterItself) {
  // SetCount is called with the value alone, so the name Count has to come from the setter itself.
  EXPECT_TRUE(record.SetCount(4));
  ASSERT_EQ(recorder.changes.size(), 1u);
  EXPECT_EQ(recorder.changes[0].property, "Count");
  // The scope, the parameters and the leading Set are cut away: A::B::SetHitPoints(int) becomes
  // HitPoints. Settle begins with the same three letters but is a word of its own, so it comes
  // back whole.
  EXPECT_EQ(Core::Packages::ScriptableORM::Detail::PropertyNameOf("void A::B::SetHitPoints(int)"), "HitPoints");
  EXPECT_EQ(Core::Packages::ScriptableORM::Detail::PropertyNameOf("void A::Settle()"), "Settle");
}

TEST_F(ModelTest, AListenerReadingThePropertySeesTheNewValue) {
  SimpleModel simple;
  // Starts at -1, which is neither the default nor the new value, so a listener that is not called
  // or that reads too early is caught.
  std::int32_t seen = -1;
  auto listener = Core::Packages::ScriptableORM::PropertyChangedListener::From(
      [&](Core::Packages::ScriptableORM::Model& sender, std::string_view) {
        seen = static_cast<SimpleModel&>(sender).SomeIntData();
      });
  simple.AddPropertyChangedListener(listener);
  simple.SetSomeIntData(9);
  EXPECT_EQ(seen, 9);
}

TEST_F(ModelTest, ListenersRunInSubscriptionOrderAndRemovalTakesTheLatestRegistration) {
  std::vector<std::string> order;
  auto first = Core::Packages::ScriptableORM::PropertyChangedListener::From(
      [&](Core::Packages::ScriptableORM::Model&, std::string_view) { order.push_back("first"); });
  auto second = Core::Packages::ScriptableORM::PropertyChangedListener::From(
      [&](Core::Packages::ScriptableORM::Model&, std::string_view) { order.push_back("second"); });
  SimpleModel simple;
  simple.AddPropertyChangedListener(first);
  simple.AddPropertyChangedListener(second);
  simple.AddPropertyChangedListener(first);
  simple.SetName("a");
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "first"}));

  order.clear();
  // The registrations are first, second, first, and the last of them goes. Taking the earliest
  // would leave second, first. Removal returns true when it finds an entry and false for a
  // callback that was never added.
  EXPECT_TRUE(simple.RemovePropertyChangedListener(first));
  simple.SetName("b");
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
  EXPECT_FALSE(simple.RemovePropertyChangedListener(
      Core::Packages::ScriptableORM::PropertyChangedListener::From([](auto&, std::string_view) {})));
}

TEST_F(ModelTest, AListenerThatRemovesItselfStillLetsTheLaterOnesHearThisChange) {
  SimpleModel simple;
  int laterCalls = 0;
  int selfCalls = 0;
  // Declared ahead of its assignment so that the lambda can pass its own callback to the removal.
  Core::Packages::ScriptableORM::PropertyChangedListener self;
  self = Core::Packages::ScriptableORM::PropertyChangedListener::From(
      [&](Core::Packages::ScriptableORM::Model& sender, std::string_view) {
        ++selfCalls;
        sender.RemovePropertyChangedListener(self);
      });
  simple.AddPropertyChangedListener(self);
  simple.AddPropertyChangedListener(
      Core::Packages::ScriptableORM::PropertyChangedListener::From([&](auto&, std::string_view) { ++laterCalls; }));
  simple.SetSomeFloatData(1);
  // The first change reaches both listeners even though one removes itself during it; the second
  // reaches only the later one. That gives counts of 1 and 2.
  simple.SetSomeFloatData(2);
  EXPECT_EQ(selfCalls, 1);
  EXPECT_EQ(laterCalls, 2);
}

TEST_F(ModelTest, ANewRecordHasAFreshGuidAndRegenerateGuidOnlyFillsAnEmptyOne) {
  SimpleModel a;
  SimpleModel b;
  EXPECT_TRUE(Engine::Guid::IsWellFormed(a.Guid()));
  EXPECT_NE(a.Guid(), b.Guid());
  EXPECT_EQ(a.Name(), "");

  const std::string kept = a.Guid();
  a.RegenerateGuid();
  EXPECT_EQ(a.Guid(), kept);

  // Emptying the identifier through JSON sets up the one case in which RegenerateGuid has work to
  // do. While an identifier is present, the call leaves it alone.
  Engine::Json::Overwrite(a, Engine::Json::Value{{"_guid", ""}});
  ASSERT_EQ(a.Guid(), "");
  a.RegenerateGuid();
  EXPECT_TRUE(Engine::Guid::IsWellFormed(a.Guid()));
  EXPECT_NE(a.Guid(), kept);
}

TEST_F(ModelTest, TheJsonOfARecordHasTheBaseMembersFirstThenItsOwnInDeclarationOrder) {
  SimpleModel simple;
  simple.SetName("n");
  simple.SetSomeIntData(3);
  simple.SetSomeFloatData(0.1f);
  simple.somePublicValue = 2.5f;
  const Engine::Json::Value json = Engine::Json::Write(simple);
  std::vector<std::string> members;
  // Collected in iteration order, so the comparison below checks the order of the members as well
  // as their names.
  for (const auto& item : json.items()) members.push_back(item.key());
  EXPECT_EQ(members, (std::vector<std::string>{"_name", "_guid", "_someIntData", "_someFloatData", "_someStringData",
                                               "somePublicValue"}));
  EXPECT_EQ(json["_guid"], simple.Guid());
  EXPECT_EQ(json["_someIntData"], 3);
  // The float 0.1f widened to a double would print as 0.10000000149011612, so the text 0.1 shows
  // that the value is written in the short form of a float.
  EXPECT_EQ(Engine::Json::Dump(json["_someFloatData"]), "0.1");
  // An empty string reference has no JSON form of its own; it is written as a string.
  EXPECT_EQ(json["_someStringData"], "");
}

TEST_F(ModelTest, ACloneEqualsItsSourceFieldByFieldAndIsIndependentOfIt) {
  Engine::Object object("o");
  record.SetName("source");
  record.flag = true;
  record.count = 12;
  record.ratio = -0.25f;
  record.mood = Mood::Angry;
  record.label = "label";
  record.note = "note";
  record.target = &object;
  record.notStored = 99;
  // SetName above has already notified the recorder. Clearing it here lets the last check show
  // that changes to the clone do not reach the source's listener.
  recorder.changes.clear();

  auto clone = record.Clone<EveryFieldRecord>();
  ASSERT_NE(clone.get(), &record);
  EXPECT_EQ(clone->Name(), "source");
  // The identifier is copied too, so a clone cannot be told from its source by its Guid.
  EXPECT_EQ(clone->Guid(), record.Guid());
  EXPECT_EQ(Engine::Json::Write(*clone), Engine::Json::Write(record));
  EXPECT_EQ(clone->target.Get(), &object);
  EXPECT_EQ(clone->notStored, 5) << "a field that is not stored keeps the clone type's default";
  EXPECT_EQ(clone->PropertyChangedListenerCount(), 0u);

  // Changes the clone in a field of its own and in a base member, then checks that the source kept
  // both values.
  clone->Set(clone->count, 13, "Count");
  clone->SetName("copy");
  EXPECT_EQ(record.count, 12);
  EXPECT_EQ(record.Name(), "source");
  EXPECT_TRUE(recorder.changes.empty());
}

TEST_F(ModelTest, TheExampleAssetLogsEveryChangeOfItsRecord) {
  ScriptableSimpleModel asset("Simple");
  // Drops whatever was logged while the asset was built, since the comparison below is with the
  // complete list of information lines.
  log->Clear();
  asset.Data()->SetSomeIntData(5);
  // The listing gives the record's own properties first and Name and Guid after them, the reverse
  // of the order in its JSON.
  EXPECT_EQ(log->Texts(Engine::LogLevel::Information),
            (std::vector<std::string>{"Changed Model Info:", "Model Type: Vorn.Core.Examples.Models.SimpleModel",
                                      "Model Properties:", "SomeIntData", "SomeFloatData", "SomeStringData", "Name",
                                      "Guid", "Changed Field: SomeIntData"}));
}

TEST_F(ModelTest, TheExampleAssetsListenerOutlivingTheAssetIsHarmless) {
  // Held outside the block so that the record outlives the asset that made it. The asset must take
  // its listener off the record when it is destroyed, or the set at the end would call into an
  // object that is gone.
  std::shared_ptr<SimpleModel> record;
  {
    ScriptableSimpleModel asset("Simple");
    record = asset.Data();
    EXPECT_EQ(record->PropertyChangedListenerCount(), 1u);
  }
  EXPECT_EQ(record->PropertyChangedListenerCount(), 0u);
  record->SetSomeIntData(1);
}

}  // namespace
}  // namespace Vorn::Testing::Orm
