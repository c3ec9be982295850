// content/scenes/AiDemo.scene.json as `vorn run AiDemo` plays it: the mesh built by the
// scene's own graph, the pool's twelve victims of two kinds around a wandering player,
// and its read-out every two seconds, with every victim on the navigation mesh.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/runtime/SceneObject.h"
#include "engine/scene/SceneManager.h"
#include "game/brumo/VictimPool.h"
#include "support/World.h"

namespace Game::Brumo {
namespace {

// Loads the scene, runs it for twenty simulated seconds and only then looks: first at the mesh and
// the pool as they stand at the end, then back through the log, where the scene's own reports show
// how the victims stood along the way.
TEST(AiDemoScene, TwentySecondsKeepEveryVictimOnTheMeshAndReportEveryTwoSeconds) {
  const char* source = std::getenv("VORN_SOURCE_DIR");
  if (!source) GTEST_SKIP() << "VORN_SOURCE_DIR is not set";
  Vorn::Testing::World world;
  auto& assets = world.App().AddSystem<Vorn::Engine::AssetDatabase>(std::filesystem::path(source) / "content");
  auto& scenes = world.App().AddSystem<Vorn::Engine::SceneManager>(world.App(), assets);
  Vorn::Engine::Scene* scene = scenes.LoadSceneNow("AiDemo");
  ASSERT_NE(scene, nullptr);
  // 1200 steps at 60 a second make twenty seconds, which at one report every two seconds gives the
  // ten reports expected below.
  world.Step(20 * 60);

  EXPECT_TRUE(Vorn::Engine::NavigationWorld::Of(world.App()).HasMesh());
  Vorn::Engine::SceneObject* level = scene->Find("Level");
  ASSERT_NE(level, nullptr);
  const auto* pool = level->GetComponent<VictimPool>();
  ASSERT_NE(pool, nullptr);
  ASSERT_EQ(pool->Spawned().size(), 12u);
  int curious = 0;
  // The comparison adds 1 for a match and 0 otherwise, so 4 of the 12 are of this kind and 8 are
  // not.
  for (const auto& spawned : pool->Spawned()) curious += spawned.transform->Owner().Name() == "CuriousVictim";
  EXPECT_EQ(curious, 4);

  const std::vector<std::string> lines = world.LogLines().Texts(Vorn::Engine::LogLevel::Information);
  int reports = 0;
  for (const std::string& line : lines) {
    // Searching backwards from position 0 can match only at the start of the line, so this keeps
    // the lines that begin with the prefix.
    if (line.rfind("Victims: ", 0) != 0) continue;
    ++reports;
    EXPECT_NE(line.find("12 of 12 active"), std::string::npos) << line;
    EXPECT_NE(line.find("12 on the navigation mesh"), std::string::npos) << line;
    EXPECT_NE(line.find("lowest at y 0.00"), std::string::npos) << line;
  }
  // Without this count the loop above would also pass on a log that held no report.
  EXPECT_EQ(reports, 10);
  EXPECT_TRUE(world.LogLines().Texts(Vorn::Engine::LogLevel::Warning).empty())
      << ::testing::PrintToString(world.LogLines().Texts(Vorn::Engine::LogLevel::Warning));
  EXPECT_TRUE(world.LogLines().Texts(Vorn::Engine::LogLevel::Error).empty())
      << ::testing::PrintToString(world.LogLines().Texts(Vorn::Engine::LogLevel::Error));
}

}  // namespace
}  // namespace Game::Brumo
