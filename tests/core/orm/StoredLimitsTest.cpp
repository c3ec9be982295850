// The store's records under the engine's one set of limits: a record is read only if it
// could be saved again, so no progress freezes at a text that loads but never saves; the
// player's values are not judged by the ranges of authored settings.

#include <gtest/gtest.h>

#include "core/orm/ScriptableList.h"
#include "core/orm/Storage.h"
#include "engine/json/Json.h"
#include "support/World.h"

namespace Vorn::Testing::Orm {
namespace {

namespace ORM = Core::Packages::ScriptableORM;

// A record whose default is large, so that a short stored text of empty records reads as
// a list whose written form is many times longer.
class Padded : public ORM::Model {
 public:
  std::string pad = std::string(1 << 20, 'p');
  std::int32_t count = 0;
  static void Reflect(Engine::Reflection::TypeBuilder<Padded>& t) {
    t.Name("Vorn.Testing.Orm.Padded").Base<ORM::Model>();
    t.Field("pad", &Padded::pad);
    t.Field("count", &Padded::count).AtLeast(0);
  }
};

class PaddedList final : public ORM::ScriptableList<Padded> {
 public:
  using ScriptableList::ScriptableList;
  static void Reflect(Engine::Reflection::TypeBuilder<PaddedList>& t) {
    t.Name("Vorn.Testing.Orm.PaddedList").Base<Engine::Object>();
    ReflectAsset(t);
  }
};

class StoredLimits : public WorldTest {
 protected:
  StoredLimits() {
    auto& registry = Engine::Reflection::Registry::Global();
    if (registry.Find<PaddedList>()) return;
    registry.Add<Padded>();
    ORM::RegisterListAsset<PaddedList>(registry);
  }

  // The written text of `n` default records.
  static std::size_t WrittenSize(std::size_t n) {
    ORM::Collection<Padded> collection;
    for (std::size_t i = 0; i < n; ++i) collection.Data.push_back(std::make_shared<Padded>());
    return Engine::Json::Dump(Engine::Json::Write(collection)).size();
  }

  static std::string EmptyRecords(std::size_t n) {
    std::string text = R"({"Data":[)";
    for (std::size_t i = 0; i < n; ++i) text += i ? ",{}" : "{}";
    return text + "]}";
  }

  PaddedList list{"Layout"};
};

TEST_F(StoredLimits, TheStoreReadsAndWritesUnderTheEnginesOneSetOfLimits) {
  const Engine::Json::Limits engine;
  EXPECT_EQ(ORM::StoredTextLimits().maxBytes, engine.maxBytes);
  EXPECT_EQ(ORM::StoredTextLimits().maxDepth, engine.maxDepth);
  EXPECT_EQ(ORM::StoredTextLimits().maxStringLength, engine.maxStringLength);
  EXPECT_EQ(ORM::StoredTextLimits().maxElements, engine.maxElements);
}

// The largest list that fits loads and saves again; one record more was a text that loads
// but can never be saved, and is now refused whole at the load, naming the limit.
TEST_F(StoredLimits, ARecordThatCouldNotBeSavedAgainIsRefusedWholeAtBothEndsOfTheLimit) {
  const std::size_t limit = ORM::StoredTextLimits().maxBytes;
  // Every record is written alike, so n of them take first + (n - 1) * one bytes.
  const std::size_t first = WrittenSize(1);
  const std::size_t one = WrittenSize(2) - first;
  const std::size_t fits = (limit - first) / one + 1;
  ASSERT_EQ(WrittenSize(3), first + 2 * one);
  ASSERT_LE(first + (fits - 1) * one, limit);
  ASSERT_GT(first + fits * one, limit);

  world.Store().SetString("STORAGE_Layout", EmptyRecords(fits));
  ASSERT_TRUE(list.Load());
  EXPECT_EQ(list.Data()->size(), fits);
  EXPECT_TRUE(list.Save()) << "what loaded saves again";

  const std::string tooMany = EmptyRecords(fits + 1);
  world.Store().SetString("STORAGE_Layout", tooMany);
  EXPECT_FALSE(list.Load());
  const auto errors = world.LogLines().Texts(Engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("STORAGE_Layout: $: refused whole, as it could never be saved again: its text would be "
                           "larger than the limit of " +
                           std::to_string(limit) + " bytes"),
            std::string::npos)
      << errors[0];
  EXPECT_EQ(list.Data()->size(), fits) << "the held list is kept";
  EXPECT_EQ(world.Store().GetString("STORAGE_Layout"), tooMany) << "the stored text is left as it was";
}

TEST_F(StoredLimits, StoredValuesAreReadAsTheyAreWhateverTheRangesOfAuthoredSettings) {
  world.Store().SetString("STORAGE_Layout", R"({"Data":[{"count":-500}]})");
  ASSERT_TRUE(list.Load());
  EXPECT_EQ(list.Data()->at(0)->count, -500);
  EXPECT_TRUE(world.LogLines().Texts(Engine::LogLevel::Error).empty());
}

// Members a newer build stored are passed over in silence: a store holds every record the
// game ever saved, and naming each unknown member at every load would bury the real news.
TEST_F(StoredLimits, UnknownStoredMembersArePassedOverSilently) {
  world.Store().SetString("STORAGE_Layout", R"({"Data":[{"count":2,"addedLater":true}],"version":9})");
  ASSERT_TRUE(list.Load());
  EXPECT_EQ(list.Data()->at(0)->count, 2);
  EXPECT_TRUE(world.LogLines().Texts(Engine::LogLevel::Error).empty());
  EXPECT_TRUE(world.LogLines().Texts(Engine::LogLevel::Warning).empty());
}

}  // namespace
}  // namespace Vorn::Testing::Orm
