// The launch counter: counted once per run, written through to durable storage at once,
// and the first-launch branch.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/orm/Storage.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/reflection/Registry.h"
#include "engine/runtime/Application.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "modules/launch/actions/CheckFirstLaunch.h"
#include "modules/launch/actions/ResetFirstLaunch.h"
#include "modules/launch/components/LaunchChecker.h"
#include "support/Graph.h"
#include "support/World.h"

namespace Vorn::Testing::Launch {
namespace {

using LaunchCounter::Actions::CheckFirstLaunch;
using LaunchCounter::Actions::ResetFirstLaunch;
using LaunchCounter::Components::LaunchChecker;
using Trace = std::vector<std::string>;

// One run of the game: a world over the store of a data directory, with a checker whose
// graph branches on the first launch.
struct GameRun {
  // By the time this constructor returns, the launch has been counted: the checker counts when it
  // is spawned, not when the check action runs.
  explicit GameRun(const std::filesystem::path& directory)
      : store(Engine::SqlitePreferenceStore::OpenInDirectory(directory)), current(*store) {
    GraphBuilder graph("Launch");
    graph.Component<LaunchChecker>();
    check = &graph.Action<CheckFirstLaunch>();
    reset = &graph.Action<ResetFirstLaunch>();
    check->FirstLaunch.AddListener(Engine::Callback::From([this] { trace.push_back("FirstLaunch"); }));
    check->OnExecuted.AddListener(Engine::Callback::From([this] { trace.push_back("OnExecuted"); }));
    // Spawning comes last because the scoped store must already be current and both listeners
    // attached. What the checker counts on creation then goes to the store of this directory.
    checker = &world.Spawn(graph.Release());
  }
  // Returns only the ports fired by this one call, as the trace is emptied first.
  Trace Check() {
    trace.clear();
    check->ExecuteAction();
    return trace;
  }

  // The declaration order matters: `current` is built from `*store`, so the store must come before
  // it. Destruction runs in reverse, so the scope ends before the store it refers to is freed.
  World world;
  std::unique_ptr<Engine::SqlitePreferenceStore> store;
  Core::Packages::ScriptableORM::ScopedPreferenceStore current;
  CheckFirstLaunch* check = nullptr;
  ResetFirstLaunch* reset = nullptr;
  Engine::SceneObject* checker = nullptr;
  Trace trace;
};

class LaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets a directory with its own name, so no stored count passes from one test to
    // another. Removing it first also covers what an aborted run left behind.
    directory = std::filesystem::temp_directory_path() /
                ("vorn-launch-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(directory);
  }
  void TearDown() override { std::filesystem::remove_all(directory); }
  // What another process would read from the directory right now.
  std::int32_t StoredCount() const {
    // A second store is opened on the directory, so a value held only in the memory of the running
    // store would not show. The default of -1 tells a missing key from a stored 0.
    return Engine::SqlitePreferenceStore::OpenInDirectory(directory)->GetInt("LaunchCounter", -1);
  }

  std::filesystem::path directory;
};

TEST_F(LaunchTest, TheFirstRunIsCountedDurablyAndTakesTheFirstLaunchBranchOnly) {
  GameRun run(directory);
  // The reported count is the one found at the start of the run, while the stored one already
  // includes this run: 0 here against 1 on disk.
  EXPECT_EQ(LaunchChecker::LaunchCount(), 0);
  EXPECT_TRUE(LaunchChecker::FirstLaunch());
  // Already on disk, before the run ends.
  EXPECT_EQ(run.store->PendingChanges(), 0u);
  EXPECT_EQ(StoredCount(), 1);
  EXPECT_EQ(run.Check(), (Trace{"FirstLaunch"}));
  // The reset changes the branch within the same run, so the same check action now fires the other
  // port.
  run.reset->ExecuteAction();
  EXPECT_FALSE(LaunchChecker::FirstLaunch());
  EXPECT_EQ(run.Check(), (Trace{"OnExecuted"}));
}

TEST_F(LaunchTest, LaterRunsCountOnAndAreNeverFirst) {
  { GameRun first(directory); }
  // The first run ended with its block. This one finds the stored 1, reports it as its count and
  // writes 2.
  GameRun second(directory);
  EXPECT_EQ(LaunchChecker::LaunchCount(), 1);
  EXPECT_FALSE(LaunchChecker::FirstLaunch());
  EXPECT_EQ(second.Check(), (Trace{"OnExecuted"}));
  EXPECT_EQ(StoredCount(), 2);
}

TEST_F(LaunchTest, MoreCheckersInOneRunCountNothing) {
  GameRun run(directory);
  GraphBuilder again("LaunchAgain");
  again.Component<LaunchChecker>();
  // This is a second checker in the same world; the run's count and its first-launch answer must
  // both stay as the first checker set them.
  run.world.Spawn(again.Release());
  EXPECT_EQ(StoredCount(), 1);
  EXPECT_EQ(LaunchChecker::LaunchCount(), 0);
  EXPECT_TRUE(LaunchChecker::FirstLaunch());
}

TEST_F(LaunchTest, AStoredCountIsTakenAsItIsAndItsIncrementDoesNotWrap) {
  // A stored -3 is reported as -3 and becomes -2, while 2147483647 stays put instead of wrapping
  // to a negative number. Neither is a first launch.
  for (const std::int32_t stored : {-3, 2147483647}) {
    {
      // The inner block closes this store before the run opens its own on the same directory.
      auto store = Engine::SqlitePreferenceStore::OpenInDirectory(directory);
      store->SetInt("LaunchCounter", stored);
      ASSERT_TRUE(store->Save());
    }
    GameRun run(directory);
    EXPECT_EQ(LaunchChecker::LaunchCount(), stored);
    EXPECT_FALSE(LaunchChecker::FirstLaunch());
    EXPECT_EQ(StoredCount(), stored == 2147483647 ? stored : stored + 1);
  }
}

TEST_F(LaunchTest, DestroyingTheCheckerClearsTheRunsState) {
  GameRun run(directory);
  run.world.App().Destroy(*run.checker);
  run.world.Step();
  // A count of 0 together with a false first launch shows that the flag is state of its own, not
  // worked out from the count on each call.
  EXPECT_EQ(LaunchChecker::LaunchCount(), 0);
  EXPECT_FALSE(LaunchChecker::FirstLaunch());
}

TEST_F(LaunchTest, TheCheckerOutlivesSceneChangesAndItsSceneLoadedAgainCountsNothing) {
  // The fixture removed the directory, and an output stream does not create missing parent
  // directories.
  std::filesystem::create_directories(directory);
  const auto write = [&](const std::string& name, const std::string& objects) {
    std::ofstream(directory / (name + ".scene.json"))
        << R"({"format":"vorn.scene","version":1,"name":")" << name << R"(","objects":[)" << objects << "]}";
  };
  write("Boot", R"({"name":"Launch","components":[{"type":"Vorn.Core.Base.CoreEntity"},)"
                R"({"type":"Vorn.LaunchCounter.Components.LaunchChecker"}]})");
  write("Menu", R"({"name":"MenuRoot"})");
  World world;
  auto& assets = world.App().AddSystem<Engine::AssetDatabase>(directory);
  auto& scenes = world.App().AddSystem<Engine::SceneManager>(world.App(), assets);
  ASSERT_NE(scenes.LoadSceneNow("Boot"), nullptr);
  // The reference is kept to see later whether the object still exists after other scenes are
  // loaded.
  Engine::Ref<Engine::SceneObject> checker(world.App().Find("Launch"));
  ASSERT_TRUE(checker);
  // The checker has left the Boot scene for the kept one, so replacing Boot with Menu does not
  // take it away.
  EXPECT_EQ(checker->GetScene()->Name(), Engine::SceneManager::KeptSceneName);
  EXPECT_EQ(world.Store().GetInt("LaunchCounter"), 1);
  EXPECT_EQ(world.Store().PendingChanges(), 0u);
  ASSERT_NE(scenes.LoadSceneNow("Menu"), nullptr);
  world.Step();
  EXPECT_TRUE(checker);
  EXPECT_TRUE(LaunchChecker::FirstLaunch());
  // Loading Boot again brings its Launch object a second time, yet the stored count stays 1 and
  // the run is still the first.
  ASSERT_NE(scenes.LoadSceneNow("Boot"), nullptr);
  world.Step();
  EXPECT_EQ(world.Store().GetInt("LaunchCounter"), 1);
  EXPECT_EQ(LaunchChecker::LaunchCount(), 0);
  EXPECT_TRUE(LaunchChecker::FirstLaunch());
}

}  // namespace
}  // namespace Vorn::Testing::Launch
