// The scenes in content/, loaded the way the game loads them: by name through the scene
// manager, written in the authoring form.

#include <cstdlib>
#include <filesystem>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "core/protoelements/ProgressBar.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/SceneObject.h"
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

// Menu waits half a second (a Delay driven by an update handler), says so, and loads Level
// with its loading bar; the bar's object is kept across loads, so the bar is seen full.
TEST_F(ContentScenes, MenuWaitsThenSwitchesToTheLevelWhileItsBarClimbsToOne) {
  using Core::Packages::ProtoElements::ProgressBar;
  manager->SetUnitsPerFrame(1);
  ASSERT_NE(manager->LoadSceneNow("Menu"), nullptr);
  Engine::SceneObject* loader = world.App().Find("Loader");
  ASSERT_NE(loader, nullptr);
  EXPECT_EQ(loader->GetScene()->Name(), Engine::SceneManager::KeptSceneName);
  auto* bar = loader->GetComponent<ProgressBar>();
  ASSERT_NE(bar, nullptr);
  Engine::Ref<ProgressBar> kept(bar);

  int frames = 0;
  while (!world.LogLines().Contains("Loading the level") && frames < 120) {
    world.Step();
    ++frames;
  }
  // Armed on the first frame, then 0.5 s of 1/60 s ticks, firing on the tick after.
  EXPECT_GE(frames, 30);
  EXPECT_LE(frames, 33);
  EXPECT_TRUE(manager->IsLoading());
  ASSERT_NE(world.App().Find("Title"), nullptr);

  std::vector<float> values{kept->ProgressValue()};
  while (manager->IsLoading() && values.size() < 100) {
    EXPECT_NE(world.App().Find("Title"), nullptr) << "the menu runs until the level is in";
    world.Step();
    values.push_back(kept->ProgressValue());
  }
  world.Step();
  values.push_back(kept->ProgressValue());
  ASSERT_TRUE(kept);
  EXPECT_EQ(values.back(), 1.0f);
  std::set<float> between;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) {
      EXPECT_GE(values[i], values[i - 1]);
    }
    if (values[i] > 0.0f && values[i] < 1.0f) between.insert(values[i]);
  }
  EXPECT_GE(between.size(), 3u) << "the bar climbs over several frames";
  ASSERT_NE(manager->CurrentScene(), nullptr);
  EXPECT_EQ(manager->CurrentScene()->Name(), "Level");
  EXPECT_EQ(world.App().Find("Title"), nullptr);
  EXPECT_NE(world.App().Find("Mouth"), nullptr);
  for (const auto& line : world.LogLines().Texts(Engine::LogLevel::Error)) ADD_FAILURE() << line;
}

}  // namespace
}  // namespace Vorn::Testing
