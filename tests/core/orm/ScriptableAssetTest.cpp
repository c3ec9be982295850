// Model and list assets: guarded access, events, and their JSON in the preference store.
#include <any>

#include <gtest/gtest.h>

#include "core/orm/JsonStorageService.h"
#include "core/orm/Storage.h"
#include "core/orm/examples/ScriptableSimpleList.h"
#include "core/orm/examples/ScriptableSimpleModel.h"
#include "engine/Guid.h"
#include "engine/json/Json.h"
#include "support/World.h"
#include "tests/core/orm/OrmTestTypes.h"

namespace Vorn::Testing::Orm {
namespace {

using Core::Examples::Models::ScriptableSimpleList;
using Core::Examples::Models::ScriptableSimpleModel;
using Core::Examples::Models::SimpleModel;
using ORM::InvalidCastError;
using ORM::StoredDataError;

// Checks model and list assets: who may read, replace or clear their data, which events each path
// raises, and how the data travels to the preference store and back. An asset saves its data as
// JSON text under a key made from its name, and loading puts a new object in place of the held
// one. EventCounter subscribes to an asset's three events, so a test can also show that a path
// raises none. Three flags steer the assets: storable guards the store, immutable makes copies on
// the way in and out, and dataProtected refuses writes but not loading.
struct EventCounter {
  int loaded = 0, saved = 0, set = 0;
  template <class Asset>
  void Watch(Asset& asset) {
    // The callbacks keep a pointer to this counter, so it must stay at its address for as long as
    // the asset may raise events.
    asset.OnLoaded.Add(Engine::Callback::From([this] { ++loaded; }));
    asset.OnSaved.Add(Engine::Callback::From([this] { ++saved; }));
    asset.OnSetData.Add(Engine::Callback::From([this] { ++set; }));
  }
  int Total() const { return loaded + saved + set; }
};

std::shared_ptr<SimpleModel> MakeRecord(std::int32_t i, std::string text = "t") {
  auto r = std::make_shared<SimpleModel>();
  r->SetName("r" + std::to_string(i));
  r->SetSomeIntData(i);
  r->SetSomeFloatData(i * 0.5f);
  r->SetSomeStringData(std::move(text));
  r->somePublicValue = static_cast<float>(-i);
  return r;
}

class ScriptableAssetTest : public WorldTest {
 protected:
  void SetUp() override { RegisterTestTypes(); }
  Engine::MemoryPreferenceStore& Store() { return world.Store(); }
  Engine::CapturingSink& Log() { return world.LogLines(); }
  // The asset's name decides the key: this one is stored as STORAGE_Coins, the list as
  // STORAGE_Board.
  ScriptableSimpleModel model{"Coins"};
  ScriptableSimpleList list{"Board"};
  EventCounter modelEvents, listEvents;
};

TEST_F(ScriptableAssetTest, SavingThenLoadingAModelGivesANewEqualRecordWithTheSameGuid) {
  modelEvents.Watch(model);
  auto before = model.Data();
  before->SetSomeIntData(42);
  before->SetSomeStringData("hello");
  ASSERT_TRUE(model.Save());
  EXPECT_EQ(Store().GetString("STORAGE_Coins"), Engine::Json::Dump(Engine::Json::Write(*before)));
  // Saving an asset puts the text into the store but does not call the store's own Save; whoever
  // owns the store must do that.
  EXPECT_EQ(Store().SaveCount(), 0u) << "the asset leaves durability to the store's owner";

  ASSERT_TRUE(model.Load());
  auto after = model.Data();
  // The loaded record is another object with the same GUID. Code that holds the old pointer, or
  // listens on the old record, does not follow the asset to the new one.
  EXPECT_NE(after.get(), before.get());
  EXPECT_EQ(after->Guid(), before->Guid());
  EXPECT_EQ(Engine::Json::Write(*after), Engine::Json::Write(*before));
  EXPECT_EQ(modelEvents.saved, 1);
  EXPECT_EQ(modelEvents.loaded, 1);
  EXPECT_EQ(modelEvents.set, 0);
  EXPECT_EQ(Log().Texts(Engine::LogLevel::Information).back(), "Load Success: Coins");
  EXPECT_TRUE(Log().Contains("Save Success: Coins"));
}

TEST_F(ScriptableAssetTest, LoadingWithNothingStoredWarnsAndKeepsTheAuthoredRecord) {
  for (const std::string stored : {"absent", ""}) {
    // The second pass stores a zero-length text. Load must treat it like a missing key, with a
    // warning and false, and not hand it to the JSON reader, which would raise an error.
    if (stored.empty()) Store().SetString("STORAGE_Coins", "");
    modelEvents = {};
    // The second pass subscribes the counter once more, so an event would count twice there. That
    // does no harm because the expected total is zero.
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
  auto emptyBefore = list.Data();
  ASSERT_TRUE(list.Load());
  EXPECT_TRUE(list.Data()->empty());
  // Even an empty list is replaced by a new list object on loading.
  EXPECT_NE(list.Data(), emptyBefore);

  // Works on the held list itself, because a mutable asset hands out its own object; an immutable
  // one would hand out a copy and this assignment would be lost.
  list.Data()->assign({MakeRecord(1), MakeRecord(2), MakeRecord(3)});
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

TEST_F(ScriptableAssetTest, AnImmutableAssetHandsOutAndTakesInCopies) {
  model.SetImmutable(true);
  // Each call to Data gives a new copy while the asset is immutable, so the 7 set on the first
  // copy does not reach the asset.
  auto first = model.Data();
  auto second = model.Data();
  EXPECT_NE(first, second);
  first->SetSomeIntData(7);
  EXPECT_EQ(model.Data()->SomeIntData(), 0);
  auto given = MakeRecord(3);
  // Copied on the way in: the caller's later change to 4 does not show, and the asset still gives
  // 3.
  model.SetData(given);
  given->SetSomeIntData(4);
  EXPECT_EQ(model.Data()->SomeIntData(), 3);

  list.immutable = true;
  // The record goes into a temporary copy of the list that is dropped at the end of the statement.
  list.Data()->push_back(MakeRecord(1));
  EXPECT_TRUE(list.Data()->empty());
  auto items = std::make_shared<ScriptableSimpleList::List>(ScriptableSimpleList::List{MakeRecord(1)});
  list.SetData(items);
  // Both the list and the records in it must have been copied by SetData. A copy of the pointers
  // alone would keep the size at 1 but show 9 in place of 1.
  items->at(0)->SetSomeIntData(9);
  items->push_back(MakeRecord(2));
  ASSERT_EQ(list.Data()->size(), 1u);
  EXPECT_EQ(list.Data()->at(0)->SomeIntData(), 1);
  // Two reads give two different record objects, so the copy on the way out is deep as well.
  EXPECT_NE(list.Data()->at(0), list.Data()->at(0));
}

TEST_F(ScriptableAssetTest, AMutableAssetSharesTheListObjectItIsGiven) {
  listEvents.Watch(list);
  auto items = std::make_shared<ScriptableSimpleList::List>();
  list.SetData(items);
  EXPECT_EQ(list.Data(), items);
  // Pushing to the caller's list grows the asset's data without another event; OnSetData belongs
  // to SetData, hence the count of 1.
  items->push_back(MakeRecord(1));
  EXPECT_EQ(list.Data()->size(), 1u);
  EXPECT_EQ(listEvents.set, 1);
  // A null argument is an error of the caller and throws, unlike a refused write to a protected
  // asset, which is only logged.
  EXPECT_THROW(list.SetData(nullptr), std::invalid_argument);
  EXPECT_THROW(model.SetData(nullptr), std::invalid_argument);
}

TEST_F(ScriptableAssetTest, AProtectedAssetRefusesWritesAndClearButStillLoads) {
  modelEvents.Watch(model);
  listEvents.Watch(list);
  list.Data()->push_back(MakeRecord(1));
  // Stores both texts before protection is turned on, so the two loads at the end of the test have
  // something to read.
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
  // The list keeps its one record: a refused Clear must not touch the contents, which comparing
  // the pointers would not show.
  EXPECT_EQ(heldList->size(), 1u);
  EXPECT_EQ(modelEvents.set + listEvents.set, 0);

  EXPECT_TRUE(model.Load());
  EXPECT_TRUE(list.Load());
  // New objects after loading show that protection covers SetData and Clear but does not keep
  // stored data from replacing the held data.
  EXPECT_NE(model.Data(), held);
  EXPECT_NE(list.Data(), heldList);
}

TEST_F(ScriptableAssetTest, ClearEmptiesTheHeldListInPlaceWithoutAnEvent) {
  listEvents.Watch(list);
  auto held = list.Data();
  held->push_back(MakeRecord(1));
  list.Clear();
  // Clear empties the same list object, so everyone who shares it sees it empty, and no event
  // tells them.
  EXPECT_EQ(list.Data(), held);
  EXPECT_TRUE(held->empty());
  EXPECT_EQ(listEvents.Total(), 0);
}

TEST_F(ScriptableAssetTest, ANonStorableAssetRefusesToLoadOrSaveAndLeavesTheStoreAlone) {
  Store().SetString("STORAGE_Coins", R"({"_someIntData": 3})");
  // Saving the store settles the change made above, so the zero pending changes expected below
  // show that the refused calls wrote nothing.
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
  // The stored text holds 3; the value 0 shows that the refused Load did not read it into the
  // record.
  EXPECT_EQ(model.Data()->SomeIntData(), 0);
  EXPECT_EQ(modelEvents.Total(), 0);
}

TEST_F(ScriptableAssetTest, FillingAModelTakesTheOtherRecordWhateverTheFlags) {
  ScriptableSimpleModel defaults("Defaults");
  defaults.Data()->SetSomeIntData(100);
  model.SetDataProtected(true);
  modelEvents.Watch(model);
  // Filling a model goes round SetData: protection does not stop it and OnSetData is not raised. A
  // list behaves differently, as the next test shows.
  model.Fill(defaults);
  EXPECT_EQ(model.Data(), defaults.Data()) << "a mutable source shares its record";
  EXPECT_EQ(modelEvents.Total(), 0);

  // Taken before the source turns immutable. After that, Data would give a copy, and comparing
  // with it would differ whatever Fill did.
  const auto source = defaults.Data();
  defaults.SetImmutable(true);
  model.Fill(defaults);
  EXPECT_NE(model.Data(), source) << "an immutable source gives a copy";
  EXPECT_EQ(model.Data()->SomeIntData(), 100);
}

TEST_F(ScriptableAssetTest, FillingAListWritesItsDataWithProtectionAndCopying) {
  ScriptableSimpleList defaults("Defaults");
  defaults.Data()->push_back(MakeRecord(1));
  listEvents.Watch(list);
  list.Fill(defaults);
  EXPECT_EQ(list.Data(), defaults.Data());
  // A list is filled the way SetData writes it, so the event is raised, and a protected list keeps
  // its data and logs the same error as a direct write.
  EXPECT_EQ(listEvents.set, 1);

  ScriptableSimpleList guarded("Guarded");
  guarded.dataProtected = true;
  guarded.Fill(defaults);
  EXPECT_TRUE(guarded.Data()->empty());
  EXPECT_TRUE(world.LogLines().Contains("Try to set data when data protected Guarded"));
}

TEST_F(ScriptableAssetTest, FillingFromAnAssetOfAnotherKindOrRecordTypeIsAnInvalidCast) {
  EveryFieldModelAsset otherRecord("Other");
  EveryFieldListAsset otherList("OtherList");
  // Three ways to mismatch: a list for a model, a model with another record type, and a model for
  // a list. The fourth, a list of another record type, is caught below to read its message.
  EXPECT_THROW(model.Fill(list), InvalidCastError);
  EXPECT_THROW(model.Fill(otherRecord), InvalidCastError);
  EXPECT_THROW(list.Fill(model), InvalidCastError);
  try {
    list.Fill(otherList);
    FAIL();
  } catch (const InvalidCastError& e) {
    EXPECT_NE(std::string(e.what()).find("'OtherList'"), std::string::npos) << e.what();
    // The message names both sides, the asset that was offered and the record type that was
    // needed.
    EXPECT_NE(std::string(e.what()).find("Vorn.Core.Examples.Models.SimpleModel"), std::string::npos) << e.what();
  }
}

TEST_F(ScriptableAssetTest, CloneGivesACopyOfTheHeldData) {
  model.Data()->SetSomeIntData(8);
  std::any copy = static_cast<ORM::IScriptableRepository&>(model).Clone();
  // any_cast needs the exact type held, here a shared pointer to the concrete record; asking for a
  // pointer to the base Model would throw bad_any_cast.
  auto record = std::any_cast<std::shared_ptr<SimpleModel>>(copy);
  EXPECT_NE(record, model.Data());
  EXPECT_EQ(record->SomeIntData(), 8);

  list.Data()->push_back(MakeRecord(1));
  auto items = std::any_cast<std::shared_ptr<ScriptableSimpleList::List>>(
      static_cast<ORM::IScriptableRepository&>(list).Clone());
  ASSERT_EQ(items->size(), 1u);
  EXPECT_NE(items->at(0), list.Data()->at(0));
  // The records are copied but keep their GUIDs, so a GUID names the same entry in the copy and in
  // the original.
  EXPECT_EQ(items->at(0)->Guid(), list.Data()->at(0)->Guid());
}

TEST_F(ScriptableAssetTest, TwoAssetsWithTheSameNameShareOneStoredText) {
  ScriptableSimpleModel twin("Coins");
  model.Data()->SetSomeIntData(1);
  twin.Data()->SetSomeIntData(2);
  model.Save();
  twin.Save();
  // The key comes from the name alone, so the twin's save replaced the model's text, and the model
  // now loads 2 where it had saved 1.
  ASSERT_TRUE(model.Load());
  EXPECT_EQ(model.Data()->SomeIntData(), 2);
}

TEST_F(ScriptableAssetTest, LoadingKeepsDefaultsForAbsentMembersAndIgnoresUnknownOnes) {
  // Three cases in one text: a known member is read, an unknown one is passed over, and absent
  // ones keep what a new record starts with, such as 0 for the float and a fresh GUID.
  Store().SetString("STORAGE_Coins", R"({"_someIntData": 5, "somethingElse": [1, 2], "_someStringData": "s"})");
  ASSERT_TRUE(model.Load());
  EXPECT_EQ(model.Data()->SomeIntData(), 5);
  EXPECT_EQ(model.Data()->SomeStringData(), std::optional<std::string>("s"));
  EXPECT_EQ(model.Data()->SomeFloatData(), 0.0f);
  EXPECT_TRUE(Engine::Guid::IsWellFormed(model.Data()->Guid())) << "an absent _guid keeps the fresh default";
}

TEST_F(ScriptableAssetTest, StoredTextThatDoesNotReadAsTheRecordRaisesAnErrorNamingTheKey) {
  struct Case {
    const char* text;
    const char* path;  // where the reader stopped; empty for text that is not JSON at all
  };
  // 1e12 is a valid JSON number but exceeds the 32-bit maximum of 2147483647, so it is refused and
  // not cut down. A wrong root gives the path "$", and text that cannot be parsed gives an empty
  // path.
  const Case cases[] = {
      {"{not json", ""},
      {R"([1, 2])", "$"},
      {R"({"_someIntData": "three"})", "$._someIntData"},
      {R"({"_someIntData": 1e12})", "$._someIntData"},
      {R"({"_someStringData": 4})", "$._someStringData"},
  };
  auto held = model.Data();
  for (const Case& c : cases) {
    Store().SetString("STORAGE_Coins", c.text);
    try {
      model.Load();
      ADD_FAILURE() << c.text;
    } catch (const StoredDataError& e) {
      // rfind with position 0 can only match at the start, so this asks whether the message begins
      // with the key.
      EXPECT_EQ(std::string(e.what()).rfind("STORAGE_Coins: ", 0), 0u) << e.what();
      EXPECT_EQ(e.Key(), "STORAGE_Coins");
      EXPECT_EQ(e.JsonPath(), c.path) << c.text;
    }
    // The held record is the same object after each failure, so a text that fails halfway must not
    // leave a partly read record in the asset.
    EXPECT_EQ(model.Data(), held);
  }
}

TEST_F(ScriptableAssetTest, StoredListTextIsCheckedForItsShapeNullRecordsAndBounds) {
  list.Data()->push_back(MakeRecord(1));
  auto held = list.Data();
  // 200 nested arrays are well-formed JSON but go past the nesting bound. The text is refused
  // before any member is read, so the expected path is empty.
  std::string deep(200, '[');
  deep += std::string(200, ']');
  struct Case {
    std::string text;
    std::string path;
  };
  // In the second row the empty object at index 0 is accepted, since absent members keep their
  // defaults; the null beside it is refused, and the path counts from zero as "$.Data[1]".
  const Case cases[] = {
      {R"({"Data": {}})", "$.Data"},
      {R"({"Data": [{}, null]})", "$.Data[1]"},
      {R"({"Data": [{"_someFloatData": true}]})", "$.Data[0]._someFloatData"},
      {R"({"Data": )" + deep + "}", ""},
  };
  for (const Case& c : cases) {
    Store().SetString("STORAGE_Board", c.text);
    try {
      list.Load();
      ADD_FAILURE() << c.text;
    } catch (const StoredDataError& e) {
      EXPECT_EQ(e.Key(), "STORAGE_Board");
      EXPECT_EQ(e.JsonPath(), c.path) << c.text << ": " << e.what();
    }
    EXPECT_EQ(list.Data(), held);
    EXPECT_EQ(held->size(), 1u);
  }
}

// What loading would refuse is not saved: the text stored before stays and still loads.
TEST_F(ScriptableAssetTest, SavingRefusesATextItsLoadingWouldRefuseAndKeepsTheStoredOne) {
  // The cases are built from the limits in force, so they stay just past the bounds when those
  // change.
  const auto& limits = ORM::StoredTextLimits();
  struct Case {
    const char* what;
    std::size_t records;
    std::size_t stringBytes;
    std::string problem;
  };
  // The first case has one string a single byte too long. In the second, five strings of a quarter
  // of the byte bound come to about 1.25 times that bound, so the text as a whole is too large.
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
    // This write succeeds, so the asset now holds the large list; only the save is refused, with
    // false and one error, and OnSaved stays silent.
    list.SetData(big);
    EXPECT_FALSE(list.Save());
    EXPECT_EQ(listEvents.saved, 0);
    const auto errors = Log().Texts(Engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("STORAGE_Board: not saved: reading it back would fail (" + c.problem), std::string::npos)
        << errors[0];
    // Compared through EXPECT_TRUE, so a failure does not print a very long text.
    EXPECT_TRUE(Store().GetString("STORAGE_Board") == stored);
  }
  // Loading replaces the large list with the one record saved at the start, whose value is 1,
  // which shows that the older text is still readable.
  ASSERT_TRUE(list.Load());
  ASSERT_EQ(list.Data()->size(), 1u);
  EXPECT_EQ(list.Data()->front()->SomeIntData(), 1);
}

TEST_F(ScriptableAssetTest, AuthoredContentIsReadThroughTheRegistryAndValidationGivesRecordsGuids) {
  const auto written = Engine::Json::Write(model);
  std::vector<std::string> members;
  for (const auto& item : written.items()) members.push_back(item.key());
  // The authored form holds the flags and a lower-case "data" member, while the text in the store
  // holds "Data" alone. The two forms are not interchangeable.
  EXPECT_EQ(members, (std::vector<std::string>{"storable", "immutable", "dataProtected", "data"}));

  // The first record's GUID is set to empty on purpose, replacing the one a new record would have;
  // Validate then has to fill it.
  Engine::Json::Overwrite(list, Engine::Json::Parse(R"({"storable": false, "immutable": true,
      "data": [{"_name": "a", "_guid": "", "_someIntData": 1}, {"_name": "b", "_someIntData": 2}]})"));
  EXPECT_FALSE(list.storable);
  EXPECT_TRUE(list.immutable);
  ASSERT_EQ(list.Data()->size(), 2u);
  EXPECT_EQ(list.Data()->at(0)->Guid(), "");
  list.Validate();
  // The list is immutable here, so Data gives copies. A GUID seen in a new copy means that
  // Validate wrote it to the held record.
  EXPECT_TRUE(Engine::Guid::IsWellFormed(list.Data()->at(0)->Guid()));

  Engine::Json::Overwrite(model, Engine::Json::Parse(R"({"data": null})"));
  model.Validate();
  EXPECT_TRUE(Engine::Guid::IsWellFormed(model.Data()->Guid())) << "a missing record becomes a default one";
}

TEST_F(ScriptableAssetTest, WithoutACurrentStoreLoadAndSaveSayWhatIsMissing) {
  ORM::SetCurrentPreferenceStore(nullptr);
  // With no current store both calls throw and do not return false, so a missing setup cannot be
  // taken for a refused save or an empty store.
  EXPECT_THROW(model.Save(), ORM::PreferenceStoreNotSetError);
  EXPECT_THROW(list.Load(), ORM::PreferenceStoreNotSetError);
  ORM::SetCurrentPreferenceStore(&Store());
  EXPECT_TRUE(model.Save());
}

// A plain TEST without the fixture: the path depends only on the folder set here and the name
// passed in, so "/data/brumo" and "Coins" give "/data/brumo/Coins.json".
TEST(JsonStorageService, TheStoragePathIsTheDataFolderThenTheNameAsJson) {
  ORM::SetPersistentDataPath("/data/brumo");
  EXPECT_EQ(ORM::JsonStorageService<SimpleModel>::GetStoragePath("Coins"),
            std::filesystem::path("/data/brumo/Coins.json"));
}

}  // namespace
}  // namespace Vorn::Testing::Orm
