// Durable by the frame: the store commits once at the very end of every frame that
// changed it, at once when the application pauses, loses focus or quits, and a failed
// commit waits for the next frame without a line every frame.
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

#include <gtest/gtest.h>

#include "engine/runtime/Component.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/SceneObject.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/StoreFlush.h"
#include "support/World.h"

namespace Vorn::Engine {
namespace {

using Testing::WorldTest;

// Runs what a test gives it from the frame's callbacks, as a game's component would.
class Writer final : public Component {
 public:
  // The callbacks default to empty, so a test sets only the ones it needs and the overrides skip
  // the rest. They usually capture test locals by reference, so those locals must outlive the
  // frames that run them.
  std::function<void()> onUpdate;
  std::function<void()> onLateUpdate;
  std::function<void()> onDestroyed;
  std::function<void(bool)> onPause;

  void Update() override {
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override {
    if (onLateUpdate) onLateUpdate();
  }
  void Destroyed() override {
    if (onDestroyed) onDestroyed();
  }
  void ApplicationPaused(bool paused) override {
    if (onPause) onPause(paused);
  }
};

// Reaches the store and the flush system that the world already holds. No test installs the flush
// itself, so the counts seen here come from the world's own wiring.
class StoreFlushTest : public WorldTest {
 protected:
  MemoryPreferenceStore& Store() { return world.Store(); }
  Writer& AddWriter() { return world.Create("Writer").AddComponent<Writer>(); }
  // Dereferences the looked-up system directly, so it relies on the world having a StoreFlush
  // installed.
  StoreFlush& Flush() { return *world.App().GetSystem<StoreFlush>(); }
};

// Each frame writes two keys, one of them twice, so a store that committed per write or per key
// would show more than three saves.
TEST_F(StoreFlushTest, AFrameCommitsAllItsChangesOnceAtItsEnd) {
  Writer& writer = AddWriter();
  int frame = 0;
  writer.onUpdate = [&] {
    ++frame;
    Store().SetInt("Coins", frame * 10);
    Store().SetString("STORAGE_Board", "board " + std::to_string(frame));
  };
  writer.onLateUpdate = [&] {
    // Changed twice in one frame: one commit carries the last value.
    Store().SetInt("Coins", frame * 10 + 1);
    // Still inside frame n, only the n - 1 earlier frames may have committed: 0 in the first, 1 in
    // the second, 2 in the third.
    EXPECT_EQ(Store().SaveCount(), static_cast<std::size_t>(frame - 1)) << "nothing is committed inside the frame";
  };
  world.Step(3);
  EXPECT_EQ(Store().SaveCount(), 3u) << "one commit per frame";
  EXPECT_EQ(Store().PendingChanges(), 0u);
  // Frame 3 writes 30 in Update and 3 * 10 + 1 = 31 in LateUpdate; the later value is the one
  // saved.
  EXPECT_EQ(std::get<std::int32_t>(Store().SavedValues().at("Coins")), 31);
  EXPECT_EQ(std::get<std::string>(Store().SavedValues().at("STORAGE_Board")), "board 3");
}

TEST_F(StoreFlushTest, AFrameWithoutChangesCommitsNothing) {
  AddWriter();
  world.Step(5);
  EXPECT_EQ(Store().SaveCount(), 0u);
  // Commits() counts attempts, so zero here means the store was not even asked to save while
  // nothing had changed.
  EXPECT_EQ(Flush().Commits(), 0u);
  // This change is made between frames. The first of the next five frames commits it and the other
  // four find nothing pending, so the count stops at 1.
  Store().SetInt("LaunchCounter", 1);
  world.Step(5);
  EXPECT_EQ(Store().SaveCount(), 1u);
}

TEST_F(StoreFlushTest, WhatDestroyCallbacksSaveAtTheEndOfTheFrameIsInItsCommit) {
  Writer& writer = AddWriter();
  writer.onDestroyed = [&] { Store().SetString("STORAGE_Board", "saved while going"); };
  // The object is destroyed during Update, and its Destroyed callback writes to the store later in
  // the same frame. The commit has to come after that callback, or the single step below would
  // leave the board unsaved.
  writer.onUpdate = [&] { world.App().Destroy(writer.Owner()); };
  world.Step();
  EXPECT_EQ(Store().SaveCount(), 1u);
  ASSERT_EQ(Store().SavedValues().count("STORAGE_Board"), 1u);
  EXPECT_EQ(std::get<std::string>(Store().SavedValues().at("STORAGE_Board")), "saved while going");
}

// The cases build on each other: the store, the writer and the save count carry over, so their
// order matters and each expected count is a running total.
TEST_F(StoreFlushTest, PausingLosingFocusAndQuittingSaveAtOnce) {
  Writer& writer = AddWriter();
  // The callback runs for pausing and for resuming. The resume write of 0 stays pending and goes
  // out with the commit made when the focus is lost.
  writer.onPause = [&](bool paused) { Store().SetInt("Paused", paused ? 1 : 0); };
  const struct {
    const char* what;
    std::function<void()> act;
    std::size_t commits;  // after the act
  } cases[] = {
      {"pausing, with what the pause callbacks saved", [&] { world.App().SetPaused(true); }, 1},
      {"resuming waits for the frame", [&] { world.App().SetPaused(false); }, 1},
      {"losing the focus",
       [&] {
         Store().SetInt("Coins", 5);
         world.App().SetFocused(false);
       },
       2},
      {"gaining it waits for the frame",
       [&] {
         Store().SetInt("Coins", 6);
         world.App().SetFocused(true);
       },
       2},
      {"quitting, with what the destroy callbacks saved",
       [&] {
         // Set only now, so that 7 replaces the pending 6 during the quit itself. A commit made
         // before the destroy callbacks would save 6 and leave a change pending.
         writer.onDestroyed = [&] { Store().SetInt("Coins", 7); };
         world.App().Quit();
       },
       3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.act();
    EXPECT_EQ(Store().SaveCount(), c.commits);
  }
  EXPECT_EQ(Store().PendingChanges(), 0u);
  EXPECT_EQ(std::get<std::int32_t>(Store().SavedValues().at("Coins")), 7);
  EXPECT_EQ(std::get<std::int32_t>(Store().SavedValues().at("Paused")), 0);
}

TEST_F(StoreFlushTest, AnAnnouncedLineIsLoggedOnlyAfterTheCommitThatCarriesIt) {
  Writer& writer = AddWriter();
  int frame = 0;
  writer.onUpdate = [&] {
    // Frames 3 and 4 change nothing, so they must add neither a commit nor a log line.
    if (++frame > 2) return;
    for (int i = 0; i < 3; ++i) {
      Store().SetString("STORAGE_Board", "layout " + std::to_string(i));
      Store().AnnounceWhenDurable("STORAGE_Board", "Save Success: Board");
    }
    // The key has been announced three times in this frame by now, yet the log holds only the
    // lines of earlier frames, because the commit is still to come.
    EXPECT_EQ(world.LogLines().Count("Save Success: Board"), static_cast<std::size_t>(frame - 1));
  };
  world.Step(4);
  EXPECT_EQ(world.LogLines().Count("Save Success: Board"), 2u) << "one line per commit that carried it";

  // A deleted key's line goes with it: what it announced will never be durable.
  Store().SetString("STORAGE_Eggs", "[]");
  Store().AnnounceWhenDurable("STORAGE_Eggs", "Save Success: Eggs");
  // The announcement is made before the delete, so it has to be withdrawn and not just refused.
  Store().DeleteKey("STORAGE_Eggs");
  world.Step();
  EXPECT_FALSE(world.LogLines().Contains("Save Success: Eggs"));
}

TEST_F(StoreFlushTest, AFailedCommitIsReportedOnceRetriedEachFrameAndAnnouncedWhenItSucceeds) {
  // Failure is switched on before the first write, so nothing reaches the saved values until it is
  // switched off again.
  Store().SetFailSaves(true);
  Store().SetString("STORAGE_Board", "three creatures");
  Store().AnnounceWhenDurable("STORAGE_Board", "Save Success: Board");
  Store().SetInt("Coins", 40);
  world.Step(10);
  // Commits() includes the failed attempts: ten frames give ten tries and ten failures, but a
  // single error line.
  EXPECT_EQ(Flush().Commits(), 10u) << "tried again every frame";
  EXPECT_EQ(Store().FailedSaves(), 10u);
  const auto errors = world.LogLines().Texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u) << "one line for the whole run of failures";
  EXPECT_NE(errors[0].find("Save to memory failed"), std::string::npos) << errors[0];
  // The keys are listed in sorted order and not in the order written: STORAGE_Board was set before
  // Coins.
  EXPECT_NE(errors[0].find("2 changes wait for the next save: Coins, STORAGE_Board"), std::string::npos) << errors[0];
  EXPECT_FALSE(world.LogLines().Contains("Save Success: Board"));
  EXPECT_TRUE(Store().SavedValues().empty());

  Store().SetFailSaves(false);
  world.Step();
  // The values set before the failures arrive without being written again, so a failed commit must
  // keep its changes pending. The announcement survives in the same way and is logged once.
  EXPECT_EQ(std::get<std::string>(Store().SavedValues().at("STORAGE_Board")), "three creatures");
  EXPECT_EQ(std::get<std::int32_t>(Store().SavedValues().at("Coins")), 40);
  EXPECT_TRUE(world.LogLines().Contains("Preference store: saved after 10 failed attempts"));
  EXPECT_EQ(world.LogLines().Count("Save Success: Board"), 1u);

  // A new run of failures is reported again.
  Store().SetFailSaves(true);
  Store().SetInt("Coins", 41);
  world.Step(3);
  // One error from the first run and one from this run of three failed frames. The successful save
  // in between is what allows a second report.
  EXPECT_EQ(world.LogLines().Texts(LogLevel::Error).size(), 2u);
}

TEST_F(StoreFlushTest, InstallingIsOncePerApplicationAndStore) {
  // Asking again with the same store returns the system already installed, which makes a repeated
  // install harmless. A different store is refused by an exception, not swapped in.
  EXPECT_EQ(&InstallStoreFlush(world.App(), Store()), &Flush());
  MemoryPreferenceStore other;
  EXPECT_THROW(InstallStoreFlush(world.App(), other), std::logic_error);
}

}  // namespace
}  // namespace Vorn::Engine
