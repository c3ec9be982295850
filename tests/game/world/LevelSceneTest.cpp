// The level scenes as a player meets them, one run per environment with a fixed seed: a
// scripted stick steers the creature at the nearest victim ahead, again and again, for two
// minutes of game time. Along the way: food and victims go only at the creature's mouth,
// evolution points and levels rise, the creature crosses ten chunks and more along z while
// the grid keeps around it, chunks handed on arrive with their food grown back, the pool
// brings back victims left behind, no victim leaves the navigation mesh or the ground, and
// the level ends finished with the reward screen up.

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/runtime/SceneObject.h"
#include "engine/scene/SceneManager.h"
#include "game/brumo/VictimPool.h"
#include "game/brumo/components/ChunkOptimizer.h"
#include "game/brumo/components/RegenerateComponent.h"
#include "modules/evolution/EvolutionDataComponent.h"
#include "modules/joystick/Joystick.h"
#include "modules/killer/TriggerKillerComponent.h"
#include "modules/levels/models/LevelStateScriptableModel.h"
#include "support/World.h"

namespace Game::Brumo {
namespace {

using Vorn::Engine::SceneObject;
using Vorn::Engine::Vec2;
using Vorn::Engine::Vec3;

struct Environment {
  const char* scene;
  const char* food;      // the name of what grows in its chunks
  const char* foodKind;  // what the level says its creature eats
};

class LevelScene : public ::testing::TestWithParam<Environment> {};

float Flat(const Vec3& a, const Vec3& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

TEST_P(LevelScene, TwoMinutesOfChasingVictimsAcrossTheStreamedWorld) {
  const char* source = std::getenv("VORN_SOURCE_DIR");
  if (!source) GTEST_SKIP() << "VORN_SOURCE_DIR is not set";
  const Environment& env = GetParam();
  Vorn::Testing::World world;
  auto& assets = world.App().AddSystem<Vorn::Engine::AssetDatabase>(std::filesystem::path(source) / "content");
  auto& scenes = world.App().AddSystem<Vorn::Engine::SceneManager>(world.App(), assets);
  Vorn::Engine::Scene* scene = scenes.LoadSceneNow(env.scene);
  ASSERT_NE(scene, nullptr);
  SceneObject* level = scene->Find("Level");
  ASSERT_NE(level, nullptr);
  auto* streamer = level->GetComponent<Components::ChunkOptimizer>();
  auto* stick = scene->Find("Joystick")->GetComponent<Vorn::Core::Packages::Joystick::Components::Joystick>();
  ASSERT_NE(streamer, nullptr);
  ASSERT_NE(stick, nullptr);
  world.Step(3);
  ASSERT_TRUE(streamer->IsGenerated());
  ASSERT_TRUE(streamer->player);
  ASSERT_TRUE(streamer->victimPool);
  SceneObject& creature = streamer->player->Owner();
  auto* evolution = creature.GetComponent<Vorn::EvolutionSystem::Components::EvolutionDataComponent>();
  SceneObject* mouthObject = creature.FindChild("Mouth");
  ASSERT_NE(evolution, nullptr);
  ASSERT_NE(mouthObject, nullptr);
  auto* mouth = mouthObject->GetComponent<Vorn::SimpleTriggerKiller::Components::TriggerKillerComponent>();
  auto& nav = Vorn::Engine::NavigationWorld::Of(world.App());
  ASSERT_TRUE(nav.HasMesh());
  const VictimPool& pool = *streamer->victimPool;

  std::map<const SceneObject*, bool> wasActive;
  std::map<const Components::ChunkComponent*, Vec2> cells;
  for (const auto& chunk : streamer->Chunks) cells[chunk.Get()] = chunk->ChunkPos();
  int victimsEaten = 0, foodEaten = 0, eatenAway = 0, regrown = 0, offMesh = 0, belowGround = 0, handedOn = 0;
  float farthest = 0;
  const auto watch = [&](const SceneObject& o, bool victim) {
    const bool active = o.ActiveSelf();
    auto [it, fresh] = wasActive.try_emplace(&o, active);
    if (!fresh && it->second && !active) {
      (victim ? victimsEaten : foodEaten) += 1;
      if (Flat(o.GetTransform().Position(), mouthObject->GetTransform().Position()) > 2.5f) ++eatenAway;
    }
    it->second = active;
  };

  const int frames = 120 * 60;
  for (int frame = 0; frame < frames; ++frame) {
    // The stick: toward the nearest victim ahead of the creature, else straight on.
    const Vec3 at = creature.GetTransform().Position();
    Vec2 aim(0.0f, 1.0f);
    float best = 25.0f;
    for (const auto& spawned : pool.Spawned()) {
      const SceneObject& v = spawned.transform->Owner();
      const Vec3 p = v.GetTransform().Position();
      if (!v.ActiveSelf() || p.z < at.z - 1.0f) continue;
      if (const float d = Flat(p, at); d < best) {
        best = d;
        aim = glm::normalize(Vec2(p.x - at.x, p.z - at.z) + Vec2(0.0f, 0.3f));
      }
    }
    stick->SetAxis(aim);
    world.Step(1);

    for (const auto& spawned : pool.Spawned()) {
      const SceneObject& v = spawned.transform->Owner();
      watch(v, true);
      if (!v.ActiveSelf()) continue;
      const Vec3 p = v.GetTransform().Position();
      if (p.y < -0.05f) ++belowGround;
      Vorn::Engine::NavPoint hit;
      if (frame % 10 == 0 && !nav.NearestPoint(p, 1.0f, Vorn::Engine::NavAreas::All, hit)) {
        ++offMesh;
        Vorn::Engine::NavPoint near;
        const bool found = nav.NearestPoint(p, 10.0f, Vorn::Engine::NavAreas::All, near);
        ADD_FAILURE() << v.Name() << " off the mesh at frame " << frame << " at (" << p.x << ", " << p.z
                      << "), the creature at (" << at.x << ", " << at.z << "), the mesh "
                      << (found ? std::to_string(glm::distance(near.position, p)) : std::string("farther than 10"))
                      << " away";
      }
    }
    for (const auto& chunk : streamer->Chunks) {
      Vec2& cell = cells[chunk.Get()];
      const bool moved = cell != chunk->ChunkPos();
      for (const auto& food : chunk->regenerateObjects) {
        const SceneObject& o = food->Owner();
        if (moved && !wasActive[&o] && o.ActiveSelf()) ++regrown;
        if (!moved) watch(o, false);
        wasActive[&o] = o.ActiveSelf();
      }
      if (moved) {
        ++handedOn;
        for (const auto& food : chunk->regenerateObjects) EXPECT_TRUE(food->Owner().ActiveSelf()) << "regrown";
      }
      cell = chunk->ChunkPos();
    }
    farthest = std::max(farthest, streamer->playerChunk.y);
  }

  const std::int64_t kills = mouth->Kills();
  // The stick let go: the creature stops and the last chunks handed on reach their places.
  stick->SetAxis({0.0f, 0.0f});
  world.Step(60);
  EXPECT_TRUE(streamer->chunkQueue.empty());

  // Eating.
  EXPECT_GT(victimsEaten, 10);
  EXPECT_GT(foodEaten, 3);
  EXPECT_EQ(eatenAway, 0) << "only what met the mouth is eaten";
  EXPECT_EQ(kills, victimsEaten + foodEaten);
  EXPECT_TRUE(world.LogLines().Contains(env.foodKind));
  EXPECT_GT(evolution->currentLevel, 3) << "points and levels rise";
  EXPECT_GT(creature.GetTransform().LocalScale().x, 1.2f) << "the creature grows as it evolves";
  // The streamed world.
  EXPECT_GE(farthest, 10.0f) << "ten chunks crossed along z";
  EXPECT_GT(handedOn, 30);
  EXPECT_GT(regrown, 0) << "food eaten in a chunk is back when the chunk is handed on";
  std::set<std::pair<int, int>> grid;
  for (const auto& chunk : streamer->Chunks) {
    grid.insert({static_cast<int>(chunk->ChunkPos().x - streamer->playerChunk.x),
                 static_cast<int>(chunk->ChunkPos().y - streamer->playerChunk.y)});
    EXPECT_EQ(chunk->Owner().GetTransform().Position(), Vec3(chunk->ChunkPos().x * 50, 0, chunk->ChunkPos().y * 50));
  }
  EXPECT_EQ(grid.size(), 9u) << "the 3 x 3 grid stands around the creature";
  // The victims.
  EXPECT_GT(pool.RecycledCount(), 30) << "victims left behind come back ahead";
  EXPECT_EQ(offMesh, 0);
  EXPECT_EQ(belowGround, 0);
  // The end.
  auto* state = assets.Get<Vorn::LevelLogic::Models::LevelStateScriptableModel>("LevelState").Get();
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->Status(), Vorn::LevelLogic::Models::LevelStatus::Finished);
  EXPECT_TRUE(world.LogLines().Contains("The level is finished"));
  SceneObject* reward = scene->Find("RewardScreen");
  ASSERT_NE(reward, nullptr);
  EXPECT_TRUE(reward->ActiveSelf());
  EXPECT_TRUE(world.LogLines().Texts(Vorn::Engine::LogLevel::Error).empty())
      << ::testing::PrintToString(world.LogLines().Texts(Vorn::Engine::LogLevel::Error));
  // A first run has nothing stored yet for the reward screen to load.
  std::vector<std::string> warnings;
  for (const std::string& line : world.LogLines().Texts(Vorn::Engine::LogLevel::Warning)) {
    if (line.rfind("No Stored data to Load: ", 0) != 0) warnings.push_back(line);
  }
  EXPECT_TRUE(warnings.empty()) << ::testing::PrintToString(warnings);
}

INSTANTIATE_TEST_SUITE_P(Environments, LevelScene,
                         ::testing::Values(Environment{"LevelMeadow", "Flower", "eats flowers and critters"},
                                           Environment{"LevelBeach", "Berry", "eats berries and critters"},
                                           Environment{"LevelSnow", "Mushroom", "eats what grows here"}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
}  // namespace Game::Brumo
