// The durability promise under fire: a child process saves generation after generation
// and is killed with SIGKILL at a random moment, hundreds of times; after each kill the
// store must hold exactly one whole generation, the last one reported complete or the
// one whose Save was under way, never a mix. The same holds for a running game whose
// frames save: the file holds the last completed frame, whole.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <random>
#include <string>
#include <thread>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "TempDirectory.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/SceneObject.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "engine/storage/StoreFlush.h"

namespace Vorn::Engine {
namespace {

constexpr int Kills = 250;
constexpr int GameKills = 100;
constexpr int Keys = 48;

std::string Key(int i) {
  return "STORAGE_Slot" + std::to_string(i);
}

// Values of varying length, so a generation spans several pages and a torn write would
// show as a value of the wrong generation or length.
std::string Value(int generation, int i) {
  std::string text = std::to_string(generation) + ":" + std::to_string(i) + ":";
  text.append(static_cast<std::size_t>(64 + (generation * 31 + i * 17) % 700),
              static_cast<char>('a' + (generation + i) % 26));
  return text;
}

[[noreturn]] void RunWriter(const std::filesystem::path& file, int reportFd) {
  Log::SetSinks({});
  SqlitePreferenceStore store(file);
  if (!store.IsPersistent()) ::_exit(2);
  int generation = store.GetInt("generation", 0);
  for (;;) {
    ++generation;
    // Now and then a generation starts with a DeleteAll, which must commit with it.
    if (generation % 5 == 0) store.DeleteAll();
    for (int i = 0; i < Keys; ++i) store.SetString(Key(i), Value(generation, i));
    if (generation % 2 == 1) {
      store.SetInt("odd", generation);
    } else {
      store.DeleteKey("odd");
    }
    store.SetInt("generation", generation);
    if (!store.Save()) ::_exit(3);
    if (::write(reportFd, &generation, sizeof generation) != static_cast<ssize_t>(sizeof generation)) ::_exit(4);
  }
}

// A game's component that saves in its frame callbacks: the whole generation in Update,
// one key of it again after the updates and the generation's number last, so a frame's
// changes come from several callbacks, as a game's do.
class FrameSaver final : public Component {
 public:
  explicit FrameSaver(PreferenceStore& store) : _store(store), _generation(store.GetInt("generation", 0)) {}
  int Generation() const { return _generation; }

  void Update() override {
    ++_generation;
    if (_generation % 5 == 0) _store.DeleteAll();
    for (int i = 1; i < Keys; ++i) _store.SetString(Key(i), Value(_generation, i));
    if (_generation % 2 == 1) {
      _store.SetInt("odd", _generation);
    } else {
      _store.DeleteKey("odd");
    }
  }
  void LateUpdate() override {
    _store.SetString(Key(0), Value(_generation, 0));
    _store.SetInt("generation", _generation);
  }

 private:
  PreferenceStore& _store;
  int _generation;
};

[[noreturn]] void RunGame(const std::filesystem::path& file, int reportFd) {
  Log::SetSinks({});
  SqlitePreferenceStore store(file);
  if (!store.IsPersistent()) ::_exit(2);
  Application app;
  InstallStoreFlush(app, store);
  auto& saver = app.CreateScene("Game").CreateObject("Saver").AddComponent<FrameSaver>(store);
  for (;;) {
    app.Step(1.0f / 60.0f);
    // Step has returned: the frame's commit is done.
    const int generation = saver.Generation();
    if (store.PendingChanges() != 0) ::_exit(3);
    if (::write(reportFd, &generation, sizeof generation) != static_cast<ssize_t>(sizeof generation)) ::_exit(4);
  }
}

// Empty when the store holds generation whole; otherwise what is wrong.
std::string Mismatch(const SqlitePreferenceStore& store, int generation) {
  std::size_t expectedSize = generation == 0 ? 0 : Keys + 1 + (generation % 2);
  if (store.Values().size() != expectedSize) {
    return std::to_string(store.Values().size()) + " keys, expected " + std::to_string(expectedSize);
  }
  if (generation == 0) return {};
  for (int i = 0; i < Keys; ++i) {
    if (store.GetString(Key(i)) != Value(generation, i)) return Key(i) + " = " + store.GetString(Key(i)).substr(0, 20);
  }
  if (generation % 2 == 1 && store.GetInt("odd") != generation) return "odd = " + std::to_string(store.GetInt("odd"));
  return {};
}

// Kills a child running `writer` `kills` times and checks the store after each kill.
void KillAndCheck(int kills, void (*writer)(const std::filesystem::path&, int), const char* what) {
  Testing::TempDirectory temp;
  const auto file = temp / "preferences.sqlite";
  const auto seed = static_cast<std::uint32_t>(std::random_device{}());
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);

  int stored = 0;          // the generation the store held after the last kill
  int waitedRounds = 0;    // rounds that let the child complete a Save before the kill
  int caughtInFlight = 0;  // kills between a commit and its report
  const auto started = std::chrono::steady_clock::now();

  for (int round = 0; round < kills; ++round) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      writer(file, pipeFds[1]);
    }
    ::close(pipeFds[1]);

    // A quarter of the kills land anywhere, opening included; the rest after at least
    // one completed Save, while later ones run.
    int reported = stored;
    bool wait = round % 4 != 0;
    if (wait) {
      pollfd ready{pipeFds[0], POLLIN, 0};
      ASSERT_EQ(::poll(&ready, 1, 20000), 1) << "the writer made no progress";
      ++waitedRounds;
    }
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, wait ? 8000 : 3000)(random)));
    ::kill(child, SIGKILL);

    int generation = 0;
    while (::read(pipeFds[0], &generation, sizeof generation) == static_cast<ssize_t>(sizeof generation)) {
      reported = std::max(reported, generation);
    }
    ::close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped by itself with status " << status;

    ScopedLogCapture log;
    SqlitePreferenceStore store(file);
    ASSERT_TRUE(store.IsPersistent()) << "round " << round;
    ASSERT_FALSE(store.MovedAsideTo().has_value()) << "round " << round;
    ASSERT_TRUE(log->Texts(LogLevel::Error).empty()) << "round " << round;
    int held = store.GetInt("generation", 0);
    ASSERT_TRUE(held == reported || held == reported + 1)
        << "round " << round << ": holds generation " << held << ", last reported " << reported;
    std::string mismatch = Mismatch(store, held);
    ASSERT_TRUE(mismatch.empty()) << "round " << round << ", generation " << held << ": " << mismatch;
    if (held == reported + 1) ++caughtInFlight;
    stored = held;
  }

  EXPECT_GE(stored, waitedRounds) << "every waited round completes at least one Save";
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << "[ durability ] " << what << ": " << kills << " kills, " << stored << " generations saved, "
            << caughtInFlight << " kills between commit and report, " << seconds << " s\n";
}

TEST(PreferenceStoreDurability, HoldsTheLastCompletedSaveWholeAfterEachOfManyKills) {
  KillAndCheck(Kills, &RunWriter, "saves");
}

TEST(PreferenceStoreDurability, HoldsTheLastCompletedFrameWholeAfterEachKillOfARunningGame) {
  KillAndCheck(GameKills, &RunGame, "frames");
}

}  // namespace
}  // namespace Vorn::Engine
