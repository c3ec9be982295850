// Model and list assets: guarded access, events, and their JSON in the preference store.
#include <algorithm>
#include <any>
#include <functional>
#include <ostream>

#include <gtest/gtest.h>

#include "core/orm/JsonStorageService.h"
#include "core/orm/Storage.h"
#include "core/orm/examples/ScriptableSimpleList.h"
#include "core/orm/examples/ScriptableSimpleModel.h"
#include "engine/json/Json.h"
#include "engine/runtime/Guid.h"
#include "support/World.h"
#include "tests/core/orm/OrmTestTypes.h"

namespace Vorn::Testing::Orm {
namespace {

using Core::Examples::Models::ScriptableSimpleList;
using Core::Examples::Models::ScriptableSimpleModel;
using Core::Examples::Models::SimpleModel;
using ORM::InvalidCastError;

// Counts the events of the assets it watches. The callbacks hold its address, so it must stay in
// place for as long as a watched asset can fire. Watching one asset twice counts each of its
// events twice.
struct EventCounter {
  int loaded = 0, saved = 0, set = 0;
  template <class Asset>
  void Watch(Asset& asset) {
    asset.OnLoaded.Add(Engine::Callback::From([this] { ++loaded; }));
    asset.OnSaved.Add(Engine::Callback::From([this] { ++saved; }));
    asset.OnSetData.Add(Engine::Callback::From([this] { ++set; }));
  }
  int Total() const { return loaded + saved + set; }
};

// Builds a new record whose fields all follow from the number, so mixed-up records or fields show.
// For 2 the name is "r2", the int 2, the float 1.0 and the public value -2.
std::shared_ptr<SimpleModel> MakeRecord(std::int32_t i, std::string text = "t") {
  auto r = std::make_shared<SimpleModel>();
  r->SetName("r" + std::to_string(i));
  r->SetSomeIntData(i);
  r->SetSomeFloatData(i * 0.5f);
  r->SetSomeStringData(std::move(text));
  r->somePublicValue = static_cast<float>(-i);
  return r;
}

// Each test starts with a model named Coins and a list named Board. The names matter, because the
// stored text lies under STORAGE_ plus the asset's name. SetUp may run for every test since
// RegisterTestTypes returns early once the types are in the global registry.
class ScriptableAssetTest : public WorldTest {
 protected:
  void SetUp() override { RegisterTestTypes(); }
  Engine::MemoryPreferenceStore& Store() { return world.Store(); }
  Engine::CapturingSink& Log() { return world.LogLines(); }
  ScriptableSimpleModel model{"Coins"};
  ScriptableSimpleList list{"Board"};
  EventCounter modelEvents, listEvents;
};

// Follows one record through both halves of a save, first the text handed to the store and then
// the commit at the end of the step, and back through a load.
TEST_F(ScriptableAssetTest, SavingThenLoadingAModelGivesANewEqualRecordWithTheSameGuid) {
  modelEvents.Watch(model);
  auto before = model.Data();
  before->SetSomeIntData(42);
  before->SetSomeStringData("hello");
  ASSERT_TRUE(model.Save());
  // A model is stored as the bare JSON of its record, whereas a list is wrapped in an object with
  // a Data member.
  EXPECT_EQ(Store().GetString("STORAGE_Coins"), Engine::Json::Dump(Engine::Json::Write(*before)));
  EXPECT_EQ(modelEvents.saved, 1) << "OnSaved fires when the text is handed to the store";
  EXPECT_EQ(Store().SaveCount(), 0u) << "the asset leaves durability to the frame's commit";
  EXPECT_FALSE(Log().Contains("Save Success")) << "nothing is durable before the commit";
  world.Step();
  EXPECT_EQ(Store().SaveCount(), 1u);
  EXPECT_EQ(Log().Count("Save Success: Coins"), 1u);

  ASSERT_TRUE(model.Load());
  auto after = model.Data();
  EXPECT_NE(after.get(), before.get());
  EXPECT_EQ(after->Guid(), before->Guid());
  EXPECT_EQ(Engine::Json::Write(*after), Engine::Json::Write(*before));
  EXPECT_EQ(modelEvents.saved, 1);
  EXPECT_EQ(modelEvents.loaded, 1);
  // Loading replaces the record without counting as SetData, so OnSetData stays silent.
  EXPECT_EQ(modelEvents.set, 0);
  EXPECT_EQ(Log().Texts(Engine::LogLevel::Information).back(), "Load Success: Coins");
}

// A missing key and an empty text are treated alike: one warning, no event and no change to the
// held record.
TEST_F(ScriptableAssetTest, LoadingWithNothingStoredWarnsAndKeepsTheAuthoredRecord) {
  for (const std::string stored : {"absent", ""}) {
    if (stored.empty()) Store().SetString("STORAGE_Coins", "");
    // The reset happens in place, so callbacks added in the first pass still point at a live
    // counter. In the second pass an event would count twice, which does not matter where the
    // total must be zero.
    modelEvents = {};
    modelEvents.Watch(model);
    auto authored = model.Data();
    Log().Clear();
    EXPECT_FALSE(model.Load());
    EXPECT_EQ(Log().Texts(Engine::LogLevel::Warning), std::vector<std::string>{"No Stored data to Load: Coins"});
    EXPECT_EQ(model.Data(), authored);
    EXPECT_EQ(modelEvents.Total(), 0);
  }
}

TEST_F(ScriptableAssetTest, AListRoundTripsInOrderAndAnEmptyListIsStoredAsAnEmptyDataArray) {
  ASSERT_TRUE(list.Save());
  EXPECT_EQ(Store().GetString("STORAGE_Board"), R"({"Data":[]})");
  // The old list is held so that the next check can tell a newly loaded empty list from the old
  // one left in place.
  auto emptyBefore = list.Data();
  ASSERT_TRUE(list.Load());
  EXPECT_TRUE(list.Data()->empty());
  EXPECT_NE(list.Data(), emptyBefore);

  list.Data()->assign({MakeRecord(1), MakeRecord(2), MakeRecord(3)});
  // The JSON of the middle record is taken before saving. It is compared with the stored array
  // element and again with the loaded record, so both directions are checked against the same
  // value.
  const auto expected = Engine::Json::Write(*list.Data()->at(1));
  ASSERT_TRUE(list.Save());
  const auto stored = Engine::Json::Parse(Store().GetString("STORAGE_Board"));
  ASSERT_EQ(stored.size(), 1u);
  ASSERT_EQ(stored["Data"].size(), 3u);
  EXPECT_EQ(stored["Data"][1], expected);

  ASSERT_TRUE(list.Load());
  ASSERT_EQ(list.Data()->size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(list.Data()->at(i)->SomeIntData(), i + 1);
  EXPECT_EQ(Engine::Json::Write(*list.Data()->at(1)), expected);
}

// Copies are made on the way out and on the way in, so neither a record got from the asset nor one
// given to it can be used to change the held data later.
TEST_F(ScriptableAssetTest, AnImmutableAssetHandsOutAndTakesInCopies) {
  model.SetImmutable(true);
  auto first = model.Data();
  auto second = model.Data();
  EXPECT_NE(first, second);
  first->SetSomeIntData(7);
  // The 7 went into a copy, so the held record still has its default 0.
  EXPECT_EQ(model.Data()->SomeIntData(), 0);
  auto given = MakeRecord(3);
  model.SetData(given);
  given->SetSomeIntData(4);
  EXPECT_EQ(model.Data()->SomeIntData(), 3);

  list.immutable = true;
  // The push goes to a temporary copy that is gone after this statement, which is why the list is
  // still empty below.
  list.Data()->push_back(MakeRecord(1));
  EXPECT_TRUE(list.Data()->empty());
  auto items = std::make_shared<ScriptableSimpleList::List>(ScriptableSimpleList::List{MakeRecord(1)});
  list.SetData(items);
  // Changes a record inside the given list as well as the list itself. The checks below still find
  // one record with 1, so the records were copied too and not just the pointers to them.
  items->at(0)->SetSomeIntData(9);
  items->push_back(MakeRecord(2));
  ASSERT_EQ(list.Data()->size(), 1u);
  EXPECT_EQ(list.Data()->at(0)->SomeIntData(), 1);
  // Both copies live until the end of the statement, so their addresses cannot coincide by chance.
  EXPECT_NE(list.Data()->at(0), list.Data()->at(0));
}

TEST_F(ScriptableAssetTest, AMutableAssetSharesTheListObjectItIsGiven) {
  listEvents.Watch(list);
  auto items = std::make_shared<ScriptableSimpleList::List>();
  list.SetData(items);
  EXPECT_EQ(list.Data(), items);
  // Pushing through the caller's pointer changes what the asset holds, and no event tells of it:
  // the one OnSetData counted below comes from SetData.
  items->push_back(MakeRecord(1));
  EXPECT_EQ(list.Data()->size(), 1u);
  EXPECT_EQ(listEvents.set, 1);
  EXPECT_THROW(list.SetData(nullptr), std::invalid_argument);
  EXPECT_THROW(model.SetData(nullptr), std::invalid_argument);
}

// Protection covers SetData and Clear, each refused with an error line of its own. Load is not
// covered and replaces the held data.
TEST_F(ScriptableAssetTest, AProtectedAssetRefusesWritesAndClearButStillLoads) {
  modelEvents.Watch(model);
  listEvents.Watch(list);
  list.Data()->push_back(MakeRecord(1));
  // Both assets are saved before protection is switched on, so the loads at the end have something
  // to read.
  ASSERT_TRUE(model.Save());
  ASSERT_TRUE(list.Save());
  model.SetDataProtected(true);
  list.dataProtected = true;
  auto held = model.Data();
  auto heldList = list.Data();
  Log().Clear();

  model.SetData(MakeRecord(5));
  list.SetData(std::make_shared<ScriptableSimpleList::List>());
  list.Clear();
  EXPECT_EQ(Log().Texts(Engine::LogLevel::Error),
            (std::vector<std::string>{"Try to set data when data protected Coins",
                                      "Try to set data when data protected Board",
                                      "Try to Clear data when data protected Board"}));
  EXPECT_EQ(model.Data(), held);
  EXPECT_EQ(list.Data(), heldList);
  EXPECT_EQ(heldList->size(), 1u);
  // A refused write must not announce new data.
  EXPECT_EQ(modelEvents.set + listEvents.set, 0);

  EXPECT_TRUE(model.Load());
  EXPECT_TRUE(list.Load());
  EXPECT_NE(model.Data(), held);
  EXPECT_NE(list.Data(), heldList);
}

// Clear empties the list object it has instead of putting a new one in its place, so everyone who
// shares that list sees it become empty.
TEST_F(ScriptableAssetTest, ClearEmptiesTheHeldListInPlaceWithoutAnEvent) {
  listEvents.Watch(list);
  auto held = list.Data();
  held->push_back(MakeRecord(1));
  list.Clear();
  EXPECT_EQ(list.Data(), held);
  EXPECT_TRUE(held->empty());
  EXPECT_EQ(listEvents.Total(), 0);
}

TEST_F(ScriptableAssetTest, ANonStorableAssetRefusesToLoadOrSaveAndLeavesTheStoreAlone) {
  Store().SetString("STORAGE_Coins", R"({"_someIntData": 3})");
  // Commits the prepared text, so that a pending change found later could come just from the
  // assets.
  Store().Save();
  model.SetStorable(false);
  list.storable = false;
  modelEvents.Watch(model);
  Log().Clear();
  EXPECT_FALSE(model.IsStorable());
  EXPECT_FALSE(model.Save());
  EXPECT_FALSE(model.Load());
  EXPECT_FALSE(list.Save());
  EXPECT_FALSE(list.Load());
  EXPECT_EQ(Log().Texts(Engine::LogLevel::Error),
            (std::vector<std::string>{"Coins Not Storable", "Coins Not Storable", "Board Not Storable",
                                      "Board Not Storable"}));
  EXPECT_EQ(Store().PendingChanges(), 0u);
  EXPECT_FALSE(Store().HasKey("STORAGE_Board"));
  // The store holds 3 and the model still has 0, so the refused load took nothing from the store.
  EXPECT_EQ(model.Data()->SomeIntData(), 0);
  EXPECT_EQ(modelEvents.Total(), 0);
}

// Filling a model passes by protection and events, unlike filling a list, which behaves as SetData
// does.
TEST_F(ScriptableAssetTest, FillingAModelTakesTheOtherRecordWhateverTheFlags) {
  ScriptableSimpleModel defaults("Defaults");
  defaults.Data()->SetSomeIntData(100);
  model.SetDataProtected(true);
  modelEvents.Watch(model);
  model.Fill(defaults);
  EXPECT_EQ(model.Data(), defaults.Data()) << "a mutable source shares its record";
  EXPECT_EQ(modelEvents.Total(), 0);

  // Taken while the source is still mutable, so this is the record it really holds. Once the
  // source is immutable, Data would return a copy and the comparison below would prove nothing.
  const auto source = defaults.Data();
  defaults.SetImmutable(true);
  model.Fill(defaults);
  EXPECT_NE(model.Data(), source) << "an immutable source gives a copy";
  EXPECT_EQ(model.Data()->SomeIntData(), 100);
}

// One OnSetData and the "Try to set data" error show that a list is filled by the same route as
// SetData, so a protected list stays as it was.
TEST_F(ScriptableAssetTest, FillingAListWritesItsDataWithProtectionAndCopying) {
  ScriptableSimpleList defaults("Defaults");
  defaults.Data()->push_back(MakeRecord(1));
  listEvents.Watch(list);
  list.Fill(defaults);
  EXPECT_EQ(list.Data(), defaults.Data());
  EXPECT_EQ(listEvents.set, 1);

  ScriptableSimpleList guarded("Guarded");
  guarded.dataProtected = true;
  guarded.Fill(defaults);
  EXPECT_TRUE(guarded.Data()->empty());
  EXPECT_TRUE(world.LogLines().Contains("Try to set data when data protected Guarded"));
}

// Covers a list given to a model, a model given to a list, and for both kinds an asset of the
// right kind with another record type.
TEST_F(ScriptableAssetTest, FillingFromAnAssetOfAnotherKindOrRecordTypeIsAnInvalidCast) {
  EveryFieldModelAsset otherRecord("Other");
  EveryFieldListAsset otherList("OtherList");
  EXPECT_THROW(model.Fill(list), InvalidCastError);
  EXPECT_THROW(model.Fill(otherRecord), InvalidCastError);
  EXPECT_THROW(list.Fill(model), InvalidCastError);
  try {
    list.Fill(otherList);
    FAIL();
  } catch (const InvalidCastError& e) {
    // The message has to name the asset that was passed and the record type that was wanted, so
    // that a wrong reference can be found from the text alone.
    EXPECT_NE(std::string(e.what()).find("'OtherList'"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("Vorn.Core.Examples.Models.SimpleModel"), std::string::npos) << e.what();
  }
}

TEST_F(ScriptableAssetTest, CloneGivesACopyOfTheHeldData) {
  model.Data()->SetSomeIntData(8);
  // Clone is called through the interface and returns a std::any. The cast names the exact type
  // inside, a shared pointer to the record or to the list, and throws for any other.
  std::any copy = static_cast<ORM::IScriptableRepository&>(model).Clone();
  auto record = std::any_cast<std::shared_ptr<SimpleModel>>(copy);
  EXPECT_NE(record, model.Data());
  EXPECT_EQ(record->SomeIntData(), 8);

  list.Data()->push_back(MakeRecord(1));
  auto items = std::any_cast<std::shared_ptr<ScriptableSimpleList::List>>(
      static_cast<ORM::IScriptableRepository&>(list).Clone());
  ASSERT_EQ(items->size(), 1u);
  EXPECT_NE(items->at(0), list.Data()->at(0));
  // The clone is another object with the same Guid: copying does not give a record a new identity.
  EXPECT_EQ(items->at(0)->Guid(), list.Data()->at(0)->Guid());
}

// The key depends on the name alone. The twin saves last, so its 2 replaces the 1 and the first
// model loads 2.
TEST_F(ScriptableAssetTest, TwoAssetsWithTheSameNameShareOneStoredText) {
  ScriptableSimpleModel twin("Coins");
  model.Data()->SetSomeIntData(1);
  twin.Data()->SetSomeIntData(2);
  model.Save();
  twin.Save();
  ASSERT_TRUE(model.Load());
  EXPECT_EQ(model.Data()->SomeIntData(), 2);
}

// The text sets two members, leaves the others out and adds an unknown one. The load succeeds, and
// absent members have the values of a fresh record.
TEST_F(ScriptableAssetTest, LoadingKeepsDefaultsForAbsentMembersAndIgnoresUnknownOnes) {
  Store().SetString("STORAGE_Coins", R"({"_someIntData": 5, "somethingElse": [1, 2], "_someStringData": "s"})");
  ASSERT_TRUE(model.Load());
  EXPECT_EQ(model.Data()->SomeIntData(), 5);
  EXPECT_EQ(model.Data()->SomeStringData(), std::optional<std::string>("s"));
  EXPECT_EQ(model.Data()->SomeFloatData(), 0.0f);
  EXPECT_TRUE(Engine::Guid::IsWellFormed(model.Data()->Guid())) << "an absent _guid keeps the fresh default";
}

// A damaged record: one error line with the asset, the key and what is wrong; its value
// kept aside before anything can save over it; the asset keeps what it held; Load false.
struct Damage {
  // Becomes the last part of the test's name, so it has to be unique in the list and made of
  // characters that GoogleTest accepts in names.
  const char* what;
  // Takes the key as an argument so that one kind of damage can be written for the model and for
  // the list.
  std::function<void(Engine::MemoryPreferenceStore&, const std::string& key)> store;
  std::string problem;  // what the report says is wrong, JSON path first where there is one
};

// GoogleTest finds this overload by its argument type and prints the short name in place of the
// raw bytes of the struct.
void PrintTo(const Damage& damage, std::ostream* out) {
  *out << damage.what;
}

// The returned function owns its copy of the text, as the parameter is gone by the time a test
// runs it.
std::function<void(Engine::MemoryPreferenceStore&, const std::string&)> Text(std::string text) {
  return [text](Engine::MemoryPreferenceStore& store, const std::string& key) { store.SetString(key, text); };
}

// Runs the same promises for each kind of damage against a model and against a list, on top of the
// assets and store of the base fixture.
class DamagedRecord : public ScriptableAssetTest, public ::testing::WithParamInterface<Damage> {
 protected:
  // Loads `asset` over the damage and checks all that a damaged record promises.
  template <class Asset>
  void ExpectDamageCostsOnlyItself(Asset& asset, const std::string& key) {
    const Damage& damage = GetParam();
    damage.store(Store(), key);
    // Kind and value are read before the load, to be compared with the copy it puts aside. Both
    // getters are called whatever the kind is, and just the fitting result is used below.
    const auto kind = Store().KindOf(key);
    const std::string text = Store().GetString(key);
    const std::int32_t number = Store().GetInt(key);
    auto held = asset.Data();
    EventCounter events;
    events.Watch(asset);
    Log().Clear();

    EXPECT_FALSE(asset.Load());
    EXPECT_EQ(asset.Data(), held) << "the asset keeps its authored contents";
    EXPECT_EQ(events.Total(), 0);
    const auto errors = Log().Texts(Engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << "reported once";
    // rfind with start position 0 can match nowhere but at the beginning, so this checks the
    // prefix: asset name first, then the key.
    EXPECT_EQ(errors[0].rfind("Stored data of " + asset.Name() + " is damaged and was not loaded: " + key + ": ", 0),
              0u)
        << errors[0];
    EXPECT_NE(errors[0].find(damage.problem), std::string::npos) << errors[0];

    const auto kept = Store().KeysStartingWith(key + ".damaged-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NE(errors[0].find("kept it aside as " + kept[0]), std::string::npos) << errors[0];
    // The kind is asserted first because it decides which getter reads the copy. A stored integer
    // has to be kept as an integer and not turned into text.
    ASSERT_EQ(Store().KindOf(kept[0]), kind);
    if (kind == Engine::PreferenceStore::Kind::Integer) {
      EXPECT_EQ(Store().GetInt(kept[0]), number);
    } else {
      // Compared inside EXPECT_TRUE so that a failure does not print both texts, one of which is
      // over 17 million characters long.
      EXPECT_TRUE(Store().GetString(kept[0]) == text) << "the kept copy holds the stored bytes";
    }

    // Saving over the damage leaves the kept copy; it is durable from the same frame on.
    ASSERT_TRUE(asset.Save());
    // The step commits the pending changes, after which the kept copy must be among the values
    // that were really saved.
    world.Step();
    EXPECT_EQ(Store().SavedValues().count(kept[0]), 1u);
    // The save replaced the damaged text under the original key, so loading works again.
    EXPECT_TRUE(asset.Load());
  }
};

TEST_P(DamagedRecord, OfAModelIsReportedOnceKeptAsideAndCostsOnlyItself) {
  model.Data()->SetSomeIntData(9);
  ScriptableSimpleModel next{"Level"};
  next.Data()->SetSomeIntData(4);
  ASSERT_TRUE(next.Save());
  // The held value is set back to 0 after 4 was saved, so the 4 expected at the end can come just
  // from the store.
  next.Data()->SetSomeIntData(0);
  ExpectDamageCostsOnlyItself(model, "STORAGE_Coins");
  // The helper has saved and reloaded the asset by now, so the 9 outlived the failed load and then
  // a full round trip.
  EXPECT_EQ(model.Data()->SomeIntData(), 9);
  EXPECT_TRUE(next.Load()) << "the next record loads as before";
  EXPECT_EQ(next.Data()->SomeIntData(), 4);
}

TEST_P(DamagedRecord, OfAListIsReportedOnceKeptAsideAndCostsOnlyItself) {
  list.Data()->push_back(MakeRecord(1));
  ExpectDamageCostsOnlyItself(list, "STORAGE_Board");
  ASSERT_EQ(list.Data()->size(), 1u);
}

// Nested empty arrays: Deep(2) gives [[]].
std::string Deep(int levels) {
  return std::string(static_cast<std::size_t>(levels), '[') + std::string(static_cast<std::size_t>(levels), ']');
}

// Nine kinds of damage, each run by both tests above, make eighteen tests. Several texts are wrong
// in two places so that one text damages both assets: with "_someIntData": "three" and "Data": {},
// the model fails on the first and the list on the second. 1e12 is out of range because a 32-bit
// integer ends at 2147483647. The limits on depth and string length hold even inside members that
// the record would otherwise ignore, such as Data for a model.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedRecord,
    ::testing::Values(
        Damage{"NotJson", Text("{not json"), "parse error"},
        Damage{"TruncatedText", Text(R"({"_someIntData": 3, "_someStr)"), "parse error"},
        Damage{"AnArrayForTheRecord", Text("[1, 2]"), "$: "},
        Damage{"AMemberOfTheWrongType", Text(R"({"_someIntData": "three", "Data": {}})"), ": expected"},
        Damage{"ANumberOutOfRange", Text(R"({"_someIntData": 1e12, "Data": [{"_someIntData": 1e12}]})"), ": "},
        Damage{"ANullRecord", Text(R"({"_someStringData": 4, "Data": [{}, null]})"), ": "},
        Damage{"TooDeep", Text(R"({"Data": )" + Deep(200) + "}"), "deep"},
        Damage{"OverLongText", Text(R"({"_someStringData": ")" + std::string(17u << 20, 'x') + R"("})"), "longer than"},
        Damage{"AnIntegerWhereTextBelongs",
               [](Engine::MemoryPreferenceStore& store, const std::string& key) { store.SetInt(key, 250); },
               "the integer 250 is stored where the record's JSON text belongs"}),
    [](const auto& info) { return std::string(info.param.what); });

// The path starts at $ for the whole stored value and counts array elements from 0. In [{}, null]
// the empty object is a valid record, so the report names $.Data[1].
TEST_F(ScriptableAssetTest, ADamagedRecordNamesTheJsonPathOfWhatIsWrong) {
  struct Case {
    const char* key;
    const char* text;
    const char* path;
  };
  const Case cases[] = {
      {"STORAGE_Coins", R"({"_someIntData": "three"})", "STORAGE_Coins: $._someIntData: "},
      {"STORAGE_Coins", R"({"_someStringData": 4})", "STORAGE_Coins: $._someStringData: "},
      {"STORAGE_Board", R"({"Data": {}})", "STORAGE_Board: $.Data: "},
      {"STORAGE_Board", R"({"Data": [{}, null]})", "STORAGE_Board: $.Data[1]: expected a record, found null"},
      {"STORAGE_Board", R"({"Data": [{"_someFloatData": true}]})", "STORAGE_Board: $.Data[0]._someFloatData: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Store().SetString(c.key, c.text);
    Log().Clear();
    // The key in the case decides which of the two assets is loaded.
    EXPECT_FALSE(std::string(c.key) == "STORAGE_Coins" ? model.Load() : list.Load());
    EXPECT_TRUE(Log().Contains(c.path)) << Log().Texts(Engine::LogLevel::Error).at(0);
  }
}

// Four failed loads meet three different values: "{first" twice, then "{second", then the integer
// 3. Each new value gets a key of its own, and the repeated one adds no second copy.
TEST_F(ScriptableAssetTest, KeptAsideCopiesAreNeverOverwrittenAndTheSameDamageIsKeptOnce) {
  Store().SetString("STORAGE_Coins", "{first");
  EXPECT_FALSE(model.Load());
  EXPECT_FALSE(model.Load()) << "loaded again, the same damage";
  Store().SetString("STORAGE_Coins", "{second");
  EXPECT_FALSE(model.Load());
  Store().SetInt("STORAGE_Coins", 3);
  EXPECT_FALSE(model.Load());

  const auto kept = Store().KeysStartingWith(ORM::KeptAsideKeyPrefix("Coins"));
  ASSERT_EQ(kept.size(), 3u);
  std::vector<std::string> values;
  for (const auto& key : kept) {
    // Integers are turned into text so that the three copies can be compared as one list of
    // strings.
    values.push_back(Store().KindOf(key) == Engine::PreferenceStore::Kind::Integer ? std::to_string(Store().GetInt(key))
                                                                                   : Store().GetString(key));
  }
  // Sorting makes the comparison independent of the order in which the store lists the keys.
  std::sort(values.begin(), values.end());
  EXPECT_EQ(values, (std::vector<std::string>{"3", "{first", "{second"}));
  EXPECT_EQ(Log().Count("Stored data of Coins is damaged"), 4u) << "every load that fails says so";
  // Just the second load met damage that was already kept, so it alone refers back to the earlier
  // copy.
  EXPECT_EQ(Log().Count("it was kept aside before, as " + kept[0]), 1u);
}

// What loading would refuse is not saved: the text stored before stays and still loads.
TEST_F(ScriptableAssetTest, SavingRefusesATextItsLoadingWouldRefuseAndKeepsTheStoredOne) {
  // The bounds come from the code under test, so the cases still exceed them if the limits change.
  const auto& limits = ORM::StoredTextLimits();
  struct Case {
    const char* what;
    std::size_t records;
    std::size_t stringBytes;
    std::string problem;
  };
  // The first case breaks the bound for one string by a single character. The second breaks the
  // bound for the whole text: five strings of a quarter each come to 1.25 times the limit, so a
  // limit of 1000 would get 1250 characters before the other members are counted.
  const Case cases[] = {
      {"a string over the bound", 1, limits.maxStringLength + 1, "a string longer than"},
      {"a text over the size bound", 5, limits.maxBytes / 4, "text of "},
  };
  list.Data()->push_back(MakeRecord(1));
  ASSERT_TRUE(list.Save());
  const std::string stored = Store().GetString("STORAGE_Board");
  listEvents.Watch(list);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Log().Clear();
    auto big = std::make_shared<ScriptableSimpleList::List>();
    for (std::size_t i = 0; i < c.records; ++i) big->push_back(MakeRecord(2, std::string(c.stringBytes, 'x')));
    // The oversized list is accepted as held data. The limits matter when it is to be saved.
    list.SetData(big);
    EXPECT_FALSE(list.Save());
    EXPECT_EQ(listEvents.saved, 0);
    const auto errors = Log().Texts(Engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("STORAGE_Board: not saved: reading it back would fail (" + c.problem), std::string::npos)
        << errors[0];
    // The earlier text is still there unchanged, so a refused save costs the player nothing that
    // was stored.
    EXPECT_TRUE(Store().GetString("STORAGE_Board") == stored);
  }
  // The asset still holds the oversized list here, so the single record with 1 must come from the
  // store.
  ASSERT_TRUE(list.Load());
  ASSERT_EQ(list.Data()->size(), 1u);
  EXPECT_EQ(list.Data()->front()->SomeIntData(), 1);
}

TEST_F(ScriptableAssetTest, AuthoredContentIsReadThroughTheRegistryAndValidationGivesRecordsGuids) {
  const auto written = Engine::Json::Write(model);
  std::vector<std::string> members;
  for (const auto& item : written.items()) members.push_back(item.key());
  // The members are compared in order, so a change in the names or in the order in which they are
  // written shows here.
  EXPECT_EQ(members, (std::vector<std::string>{"storable", "immutable", "dataProtected", "data"}));

  // Overwrite fills the list although the same text makes it immutable. The first record has an
  // empty Guid on purpose.
  Engine::Json::Overwrite(list, Engine::Json::Parse(R"({"storable": false, "immutable": true,
      "data": [{"_name": "a", "_guid": "", "_someIntData": 1}, {"_name": "b", "_someIntData": 2}]})"));
  EXPECT_FALSE(list.storable);
  EXPECT_TRUE(list.immutable);
  ASSERT_EQ(list.Data()->size(), 2u);
  // Reading alone does not repair the empty Guid; Validate does that in the next step.
  EXPECT_EQ(list.Data()->at(0)->Guid(), "");
  list.Validate();
  EXPECT_TRUE(Engine::Guid::IsWellFormed(list.Data()->at(0)->Guid()));

  // A null record is accepted while reading, and Validate then puts a default record with a Guid
  // in its place.
  Engine::Json::Overwrite(model, Engine::Json::Parse(R"({"data": null})"));
  model.Validate();
  EXPECT_TRUE(Engine::Guid::IsWellFormed(model.Data()->Guid())) << "a missing record becomes a default one";
}

// A missing store is a setup error, so it throws where a refused or failed load would return
// false.
TEST_F(ScriptableAssetTest, WithoutACurrentStoreLoadAndSaveSayWhatIsMissing) {
  ORM::SetCurrentPreferenceStore(nullptr);
  EXPECT_THROW(model.Save(), ORM::PreferenceStoreNotSetError);
  EXPECT_THROW(list.Load(), ORM::PreferenceStoreNotSetError);
  // The store is put back before the last save, which shows that the asset works again without
  // being rebuilt.
  ORM::SetCurrentPreferenceStore(&Store());
  EXPECT_TRUE(model.Save());
}

// Needs no fixture, since the path is put together from the folder set here and the given name:
// /data/brumo and Coins give /data/brumo/Coins.json.
TEST(JsonStorageService, TheStoragePathIsTheDataFolderThenTheNameAsJson) {
  ORM::SetPersistentDataPath("/data/brumo");
  EXPECT_EQ(ORM::JsonStorageService<SimpleModel>::GetStoragePath("Coins"),
            std::filesystem::path("/data/brumo/Coins.json"));
}

}  // namespace
}  // namespace Vorn::Testing::Orm
