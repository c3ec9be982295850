// The scenes in content/, loaded the way the game loads them: by name through the scene
// manager, written in the authoring form.

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/scene/SceneManager.h"
#include "support/World.h"

namespace Vorn::Testing {
namespace {

std::filesystem::path ContentFolder() {
  const char* source = std::getenv("VORN_SOURCE_DIR");
  return std::filesystem::path(source ? source : ".") / "content";
}

class ContentScenes : public WorldTest {
 protected:
  ContentScenes() {
    assets = &world.App().AddSystem<Engine::AssetDatabase>(ContentFolder());
    manager = &world.App().AddSystem<Engine::SceneManager>(world.App(), *assets);
  }

  Engine::AssetDatabase* assets = nullptr;
  Engine::SceneManager* manager = nullptr;
};

TEST_F(ContentScenes, BootHandsOverToTheMenuOnItsFirstFrame) {
  ASSERT_NE(manager->LoadSceneNow("Boot"), nullptr);
  EXPECT_TRUE(assets->Issues().empty());
  world.Step();
  EXPECT_TRUE(manager->IsLoading());
  for (int i = 0; i < 20 && manager->IsLoading(); ++i) world.Step();
  ASSERT_NE(manager->CurrentScene(), nullptr);
  EXPECT_EQ(manager->CurrentScene()->Name(), "Menu");
  EXPECT_EQ(world.App().Find("Boot"), nullptr);
  EXPECT_NE(world.App().Find("Speaker"), nullptr);
  EXPECT_FALSE(world.LogLines().Contains("[error]"));
  for (const auto& line : world.LogLines().Texts(Engine::LogLevel::Error)) ADD_FAILURE() << line;
}

}  // namespace
}  // namespace Vorn::Testing
