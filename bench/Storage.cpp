// Saving and loading data assets: a 30-record list asset and a small model asset, end to
// end through the assets and the SQLite preference store with a durable Save, beside the
// same work done by hand: nlohmann dump and parse of the same JSON, and one raw SQLite
// commit (WAL, synchronous=FULL, one transaction) of the same bytes. And a running
// game's frame, which commits what it saved at its end: without a save, with the board's
// list saved, and with a counter set, beside the raw durable commit of the same bytes.

#include "core/orm/Storage.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include "core/Register.h"
#include "core/orm/Collection.h"
#include "core/orm/examples/ScriptableSimpleList.h"
#include "core/orm/examples/ScriptableSimpleModel.h"
#include "engine/Register.h"
#include "engine/json/Json.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/SceneObject.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "engine/storage/StoreFlush.h"

namespace {

namespace ORM = Vorn::Core::Packages::ScriptableORM;
using Vorn::Core::Examples::Models::ScriptableSimpleList;
using Vorn::Core::Examples::Models::ScriptableSimpleModel;
using Vorn::Core::Examples::Models::SimpleModel;
using Json = nlohmann::ordered_json;

constexpr int ListSize = 30;

// Derives every value from i, so the texts have the same content on each run apart from the guid,
// which is not set here. For i = 3 the record gets "Item 3", 21, 1.5, "slot-3" and 0.75.
void Fill(SimpleModel& record, int i) {
  record.SetName("Item " + std::to_string(i));
  record.SetSomeIntData(i * 7);
  record.SetSomeFloatData(static_cast<float>(i) * 0.5f);  // exact in both writers
  record.SetSomeStringData("slot-" + std::to_string(i));
  record.somePublicValue = static_cast<float>(i) * 0.25f;
}

// --- the hand-written baseline: the same members in the same order, no registry
Json HandWrite(const SimpleModel& r) {
  // ordered_json keeps insertion order, so the order of these assignments is the order of the
  // output. It has to match the registry's, because Fixture compares the two texts byte for byte.
  Json j;
  j["_name"] = r.Name();
  j["_guid"] = r.Guid();
  j["_someIntData"] = r.SomeIntData();
  j["_someFloatData"] = static_cast<double>(r.SomeFloatData());
  // The string is optional; an absent one is written as an empty string.
  j["_someStringData"] = r.SomeStringData().value_or(std::string());
  j["somePublicValue"] = static_cast<double>(r.somePublicValue);
  return j;
}
// Wraps the array in an object with one "Data" member, the shape a Collection is written in. Every
// entry is dereferenced, so the list must hold no null record.
Json HandWrite(const ORM::ModelList<SimpleModel>& list) {
  Json array = Json::array();
  for (const auto& r : list) array.push_back(HandWrite(*r));
  Json j;
  j["Data"] = std::move(array);
  return j;
}
// Members by name with defaults for absent ones, as the registry reader does.
void HandRead(SimpleModel& r, const Json& j) {
  // Uses find because operator[] on a const object requires the key to exist. An absent member
  // leaves the record's value alone, which is the default when the record is new.
  if (auto it = j.find("_name"); it != j.end()) r.SetName(it->get<std::string>());
  if (auto it = j.find("_someIntData"); it != j.end()) r.SetSomeIntData(it->get<int>());
  if (auto it = j.find("_someFloatData"); it != j.end()) r.SetSomeFloatData(it->get<float>());
  if (auto it = j.find("_someStringData"); it != j.end()) r.SetSomeStringData(it->get<std::string>());
  if (auto it = j.find("somePublicValue"); it != j.end()) r.somePublicValue = it->get<float>();
}

// --- the raw durable commit baseline: the store's schema, one statement, one transaction
class RawSqlite {
 public:
  explicit RawSqlite(const std::filesystem::path& file) {
    std::filesystem::remove(file);
    Check(sqlite3_open(file.c_str(), &_db));
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=FULL");
    Exec("CREATE TABLE preferences (key BLOB NOT NULL PRIMARY KEY, value BLOB) WITHOUT ROWID");
    Check(sqlite3_prepare_v3(_db, "INSERT OR REPLACE INTO preferences (key, value) VALUES (?1, ?2)", -1,
                             SQLITE_PREPARE_PERSISTENT, &_write, nullptr));
  }
  ~RawSqlite() {
    sqlite3_finalize(_write);
    sqlite3_close(_db);
  }
  void Commit(const std::string& key, const std::string& value) {
    Exec("BEGIN IMMEDIATE");
    sqlite3_bind_blob(_write, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_blob(_write, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    Finish();
  }
  void Commit(const std::string& key, int value) {
    Exec("BEGIN IMMEDIATE");
    sqlite3_bind_blob(_write, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(_write, 2, value);
    Finish();
  }

 private:
  void Finish() {
    if (sqlite3_step(_write) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(_db));
    sqlite3_reset(_write);
    sqlite3_clear_bindings(_write);
    Exec("COMMIT");
  }
  void Check(int code) {
    if (code != SQLITE_OK) throw std::runtime_error(sqlite3_errstr(code));
  }
  void Exec(const char* sql) { Check(sqlite3_exec(_db, sql, nullptr, nullptr, nullptr)); }
  sqlite3* _db = nullptr;
  sqlite3_stmt* _write = nullptr;
};

// Holds the store, assets and expected texts that the benchmarks share. Member order matters:
// destruction runs backwards, so the assets go first, then the scope that refers to the store,
// then the store itself.
struct Fixture {
  std::filesystem::path dir;
  std::unique_ptr<Vorn::Engine::SqlitePreferenceStore> store;
  std::unique_ptr<ORM::ScopedPreferenceStore> current;
  ScriptableSimpleList list{"Board"};
  ScriptableSimpleModel model{"Coins"};
  std::string listText;
  std::string modelText;

  Fixture() {
    auto& registry = Vorn::Engine::Reflection::Registry::Global();
    Vorn::Engine::RegisterAll(registry);
    Vorn::Core::RegisterAll(registry);
    Vorn::Engine::Log::SetSinks({});  // the assets log every load and save
    const char* where = std::getenv("VORN_BENCH_DIR");
    // VORN_BENCH_DIR chooses the disk to measure, with the temporary folder as the default. The
    // subfolder is appended either way, so the remove_all below empties only that: /data becomes
    // /data/vorn_bench_storage.
    dir = std::filesystem::path(where ? where : std::filesystem::temp_directory_path().string()) / "vorn_bench_storage";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    store = Vorn::Engine::SqlitePreferenceStore::OpenInDirectory(dir);
    // Without a persistent store the save benchmarks would not measure durable writes, so setup
    // stops here.
    if (!store->IsPersistent()) throw std::runtime_error("the benchmark store is not persistent");
    current = std::make_unique<ORM::ScopedPreferenceStore>(*store);
    for (int i = 0; i < ListSize; ++i) {
      auto r = std::make_shared<SimpleModel>();
      Fill(*r, i);
      list.Data()->push_back(r);
    }
    Fill(*model.Data(), 3);
    ORM::Collection<SimpleModel> collection;
    collection.Data = *list.Data();
    listText = Vorn::Engine::Json::Dump(Vorn::Engine::Json::Write(collection));
    // The model is written as a bare record, without the "Data" wrapper of the list.
    modelText = Vorn::Engine::Json::Dump(Vorn::Engine::Json::Write(*model.Data()));
    // The baselines must produce the very bytes the registry writes.
    if (HandWrite(*list.Data()).dump() != listText || HandWrite(*model.Data()).dump() != modelText) {
      throw std::runtime_error("the hand-written JSON differs from the registry's");
    }
    // Stores both assets up front, so the load benchmarks have text to read even when a filter
    // runs them alone. The assets are saved before the store, whose Save then makes their text
    // durable.
    list.Save();
    model.Save();
    store->Save();
  }
};

// Built by the first benchmark that asks for it and shared by the later ones. Callers fetch it
// before their timed loop, which keeps the setup out of the results.
Fixture& F() {
  static Fixture fixture;
  return fixture;
}

// --- JSON writing: registry vs hand-written
void BM_JsonWrite_List30_Registry(benchmark::State& state) {
  auto& f = F();
  ORM::Collection<SimpleModel> collection;
  // Filled outside the loop, so that only Write and Dump are timed.
  collection.Data = *f.list.Data();
  for (auto _ : state) benchmark::DoNotOptimize(Vorn::Engine::Json::Dump(Vorn::Engine::Json::Write(collection)));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(f.listText.size()));
}
void BM_JsonWrite_List30_HandWritten(benchmark::State& state) {
  auto& f = F();
  const auto& list = *f.list.Data();
  for (auto _ : state) benchmark::DoNotOptimize(HandWrite(list).dump());
  // The registry's text size serves here too, since Fixture has checked that both writers give the
  // same bytes.
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(f.listText.size()));
}
void BM_JsonWrite_Model_Registry(benchmark::State& state) {
  auto& f = F();
  const auto& record = *f.model.Data();
  for (auto _ : state) benchmark::DoNotOptimize(Vorn::Engine::Json::Dump(Vorn::Engine::Json::Write(record)));
}
void BM_JsonWrite_Model_HandWritten(benchmark::State& state) {
  auto& f = F();
  const auto& record = *f.model.Data();
  for (auto _ : state) benchmark::DoNotOptimize(HandWrite(record).dump());
}

// --- JSON reading: the bounded registry reader vs a plain parse and hand-written fill
void BM_JsonRead_List30_Registry(benchmark::State& state) {
  auto& f = F();
  for (auto _ : state) {
    // A new collection on each pass makes the reader fill an empty one, as the hand-written
    // version does with its list.
    ORM::Collection<SimpleModel> collection;
    Vorn::Engine::Json::Overwrite(collection, Vorn::Engine::Json::Parse(f.listText, ORM::StoredTextLimits()));
    benchmark::DoNotOptimize(collection.Data.data());
  }
}
void BM_JsonRead_List30_HandWritten(benchmark::State& state) {
  auto& f = F();
  for (auto _ : state) {
    // Being const, j looks up "Data" below without being able to insert it; the text from Fixture
    // has that member.
    const Json j = Json::parse(f.listText);
    ORM::ModelList<SimpleModel> list;
    for (const auto& item : j["Data"]) {
      auto r = std::make_shared<SimpleModel>();
      HandRead(*r, item);
      list.push_back(std::move(r));
    }
    benchmark::DoNotOptimize(list.data());
  }
}

// --- end to end: asset Save plus the store's durable Save, vs one raw durable commit
void BM_Save_List30_AssetAndDurableStore(benchmark::State& state) {
  auto& f = F();
  for (auto _ : state) {
    f.list.Save();
    if (!f.store->Save()) state.SkipWithError("store Save failed");
  }
}
void BM_Save_Model_AssetAndDurableStore(benchmark::State& state) {
  auto& f = F();
  for (auto _ : state) {
    f.model.Save();
    if (!f.store->Save()) state.SkipWithError("store Save failed");
  }
}
void BM_Save_List30_RawSqliteCommit(benchmark::State& state) {
  auto& f = F();
  RawSqlite raw(f.dir / "raw-list.sqlite");
  const std::string key = "STORAGE_Board";
  for (auto _ : state) raw.Commit(key, f.listText);
  state.SetLabel(std::to_string(f.listText.size()) + " bytes");
}
void BM_Save_Model_RawSqliteCommit(benchmark::State& state) {
  auto& f = F();
  RawSqlite raw(f.dir / "raw-model.sqlite");
  const std::string key = "STORAGE_Coins";
  for (auto _ : state) raw.Commit(key, f.modelText);
}

// --- Load: the store keeps its values in memory, so a load is reading the text back
void BM_Load_List30_Asset(benchmark::State& state) {
  auto& f = F();
  for (auto _ : state) benchmark::DoNotOptimize(f.list.Load());
}
void BM_Load_Model_Asset(benchmark::State& state) {
  auto& f = F();
  for (auto _ : state) benchmark::DoNotOptimize(f.model.Load());
}

// --- a running game's frame: the store commits at its end what the frame saved

// What a game's graph does when it saves: the board's list asset, or a counter.
class Saver final : public Vorn::Engine::Component {
 public:
  enum class What { Nothing, BoardList, Counter };
  What what = What::Nothing;
  ScriptableSimpleList* list = nullptr;
  int counter = 0;

  void Update() override {
    if (what == What::BoardList) list->Save();
    if (what == What::Counter) ORM::CurrentPreferenceStore().SetInt("Coins", ++counter);
  }
};

// An application with the frame's commit installed, and a scene of a few hundred idle
// objects so that a frame is not empty.
struct Game {
  Vorn::Engine::Application app;
  Saver* saver = nullptr;

  explicit Game(Saver::What what) {
    auto& f = F();
    Vorn::Engine::InstallStoreFlush(app, *f.store);
    auto& scene = app.CreateScene("Board");
    for (int i = 0; i < 300; ++i) scene.CreateObject("Slot " + std::to_string(i));
    saver = &scene.CreateObject("Saver").AddComponent<Saver>();
    saver->what = what;
    saver->list = &f.list;
    app.Step(1.0f / 60.0f);
  }
};

void RunFrames(benchmark::State& state, Saver::What what) {
  auto& f = F();
  Game game(what);
  for (auto _ : state) game.app.Step(1.0f / 60.0f);
  if (f.store->PendingChanges() != 0) state.SkipWithError("a frame left changes uncommitted");
}

void BM_Frame_NoSave(benchmark::State& state) {
  RunFrames(state, Saver::What::Nothing);
}
void BM_Frame_SavesBoardList30(benchmark::State& state) {
  RunFrames(state, Saver::What::BoardList);
  state.SetLabel(std::to_string(F().listText.size()) + " bytes");
}
void BM_Frame_SetsCounter(benchmark::State& state) {
  RunFrames(state, Saver::What::Counter);
}
// The frame without its commit: the same scene, no store flush.
void BM_Frame_NoSave_WithoutFlush(benchmark::State& state) {
  Vorn::Engine::Application app;
  auto& scene = app.CreateScene("Board");
  for (int i = 0; i < 300; ++i) scene.CreateObject("Slot " + std::to_string(i));
  scene.CreateObject("Saver").AddComponent<Saver>();
  for (auto _ : state) app.Step(1.0f / 60.0f);
}
void BM_Save_Counter_RawSqliteCommit(benchmark::State& state) {
  auto& f = F();
  RawSqlite raw(f.dir / "raw-counter.sqlite");
  const std::string key = "Coins";
  int counter = 0;
  for (auto _ : state) raw.Commit(key, ++counter);
}

}  // namespace

BENCHMARK(BM_JsonWrite_List30_Registry);
BENCHMARK(BM_JsonWrite_List30_HandWritten);
BENCHMARK(BM_JsonWrite_Model_Registry);
BENCHMARK(BM_JsonWrite_Model_HandWritten);
BENCHMARK(BM_JsonRead_List30_Registry);
BENCHMARK(BM_JsonRead_List30_HandWritten);
BENCHMARK(BM_Save_List30_AssetAndDurableStore)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Save_List30_RawSqliteCommit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Save_Model_AssetAndDurableStore)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Save_Model_RawSqliteCommit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Load_List30_Asset);
BENCHMARK(BM_Load_Model_Asset);
BENCHMARK(BM_Frame_NoSave)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_NoSave_WithoutFlush)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_SavesBoardList30)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_SetsCounter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Save_Counter_RawSqliteCommit)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
