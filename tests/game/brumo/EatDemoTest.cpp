// content/scenes/EatDemo.scene.json as `vorn run EatDemo` plays it: a scripted joystick walks
// the creature through berries, flowers and a rival; the level's food kind opens one of its
// two mouths, and the kills raise its evolution on the bar while the marks come and go.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/protoelements/ProgressBar.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/SceneObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiText.h"
#include "game/brumo/components/ui/EatPresentersPool.h"
#include "modules/evolution/EvolutionDataComponent.h"
#include "modules/resources/models/QuantitativeResourceScriptableModel.h"
#include "support/World.h"

namespace Vorn::Testing::Brumo {
namespace {

using EvolutionSystem::Components::EvolutionDataComponent;

struct DemoCase {
  std::int32_t level;
  const char* eats;  // the food whose every piece is gone at the end
  const char* spares;
  std::int32_t evolutionLevel, points;
};

class EatDemo : public WorldTest, public ::testing::WithParamInterface<DemoCase> {
 protected:
  void SetUp() override {
    const char* source = std::getenv("VORN_SOURCE_DIR");
    if (!source) GTEST_SKIP() << "VORN_SOURCE_DIR is not set";
    assets = &world.App().AddSystem<Engine::AssetDatabase>(std::filesystem::path(source) / "content");
    manager = &world.App().AddSystem<Engine::SceneManager>(world.App(), *assets);
  }

  // Names of the food pieces whose name starts with `kind`, split by whether they are left.
  std::vector<std::string> Pieces(const std::string& kind, bool left) const {
    std::vector<std::string> names;
    Engine::SceneObject* food = manager->CurrentScene()->Find("Food");
    for (std::size_t i = 0; i < food->ChildCount(); ++i) {
      const Engine::SceneObject& piece = food->Child(i);
      if (piece.Name().rfind(kind, 0) == 0 && piece.ActiveSelf() == left) names.push_back(piece.Name());
    }
    return names;
  }

  Engine::AssetDatabase* assets = nullptr;
  Engine::SceneManager* manager = nullptr;
};

TEST_P(EatDemo, TheCreatureEatsOnlyItsLevelsFoodAndEvolvesOnTheBar) {
  const DemoCase& c = GetParam();
  assets->Get<QuantitativeResource::Models::QuantitativeResourceScriptableModel>("EatDemoLevel")->SetAmount(c.level);
  ASSERT_NE(manager->LoadSceneNow("EatDemo"), nullptr);
  EXPECT_TRUE(assets->Issues().empty()) << assets->Issues().front().Text();
  world.Step(600);

  EXPECT_TRUE(Pieces(c.eats, true).empty()) << ::testing::PrintToString(Pieces(c.eats, true));
  EXPECT_FALSE(Pieces(c.eats, false).empty());
  EXPECT_TRUE(Pieces(c.spares, false).empty()) << ::testing::PrintToString(Pieces(c.spares, false));
  EXPECT_EQ(Pieces("Rival", true).size(), 1u) << "no mouth eats a player";

  Engine::SceneObject* creature = world.App().Find("Creature");
  ASSERT_NE(creature, nullptr);
  const auto* evolution = creature->GetComponent<EvolutionDataComponent>();
  EXPECT_EQ(evolution->currentLevel, c.evolutionLevel);
  EXPECT_EQ(evolution->currentLevelPoints, c.points);
  const auto* bar = world.App().Find("Bar")->GetComponent<Core::Packages::ProtoElements::ProgressBar>();
  EXPECT_FLOAT_EQ(bar->ProgressValue(), static_cast<float>(c.points) / 3.0f);
  EXPECT_EQ(world.App().Find("Level")->GetComponent<Engine::Ui::UiText>()->Text(), std::to_string(c.evolutionLevel));

  // Kills came further apart than a mark lives, so the marks made at the start did it all.
  const auto* pool = world.App().Find("Marks")->GetComponent<::Game::Brumo::Components::UI::EatPresentersPool>();
  EXPECT_EQ(pool->PoolItems().size(), 3u);
  EXPECT_EQ(pool->PoolQueue().size(), 3u);
  EXPECT_TRUE(
      world.LogLines().Contains("Mouth ate '" + std::string(c.eats) + " 1' (+1): evolution level 1, 1 of 3 points"));
  EXPECT_TRUE(world.LogLines().Texts(Engine::LogLevel::Warning).empty())
      << world.LogLines().Texts(Engine::LogLevel::Warning).front();
  EXPECT_TRUE(world.LogLines().Texts(Engine::LogLevel::Error).empty())
      << world.LogLines().Texts(Engine::LogLevel::Error).front();
}

INSTANTIATE_TEST_SUITE_P(Levels, EatDemo,
                         ::testing::Values(DemoCase{1, "Berry", "Flower", 3, 1}, DemoCase{2, "Flower", "Berry", 2, 1}));

}  // namespace
}  // namespace Vorn::Testing::Brumo
