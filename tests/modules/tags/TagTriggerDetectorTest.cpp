// Tags and their trigger detectors: a tagged body counts whichever of its colliders enters,
// only bodies count, each detector hears only its own tag, and the last one seen is kept
// after it has left.

#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "modules/tags/EnemyTag.h"
#include "modules/tags/EnemyTagTriggerDetector.h"
#include "modules/tags/PlayerTag.h"
#include "modules/tags/PlayerTagTriggerDetector.h"
#include "support/Graph.h"
#include "support/World.h"

namespace Vorn::Testing::Tags {
namespace {

using BaseTags::Components::EnemyTag;
using BaseTags::Components::EnemyTagTriggerDetector;
using BaseTags::Components::PlayerTag;
using BaseTags::Components::PlayerTagTriggerDetector;
using Engine::Vec3;

constexpr float Step = 0.02f;

class TagTriggerDetectorTest : public WorldTest {
 protected:
  void SetUp() override {
    Engine::PhysicsWorld::Of(world.App());
    // The detector rides on a body, as a victim carries it, so that static colliders meet it.
    GraphBuilder g("Victim");
    g.Object().AddComponent<Engine::Rigidbody>().SetKinematic(true);
    auto& zone = g.Object().AddComponent<Engine::SphereCollider>();
    zone.SetTrigger(true);
    zone.SetRadius(3);
    player = &g.Component<PlayerTagTriggerDetector>();
    enemy = &g.Component<EnemyTagTriggerDetector>();
    for (auto [list, port, what] : {std::tuple{&player->onEntered, &player->Entered, "Player entered"},
                                    std::tuple{&player->onExited, &player->Exited, "Player exited"},
                                    std::tuple{&enemy->onEntered, &enemy->Entered, "Enemy entered"},
                                    std::tuple{&enemy->onExited, &enemy->Exited, "Enemy exited"}}) {
      const std::string name = what;
      list->AddListener(Engine::Callback::From([this, name] { trace.push_back("on" + name); }));
      port->AddListener(Engine::Callback::From([this, name] { trace.push_back(name); }));
    }
    world.Spawn(g.Release());
  }

  // A kinematic body far away whose collider sits on a child ("Tail"), with tag T on the
  // body's object (none for void), or a static collider when `withBody` is false.
  template <class T>
  Engine::SceneObject& Walker(const std::string& name, bool withBody = true) {
    auto root = World::Inert(name);
    root->GetTransform().SetPosition(Far);
    if (withBody) root->AddComponent<Engine::Rigidbody>().SetKinematic(true);
    if constexpr (!std::is_void_v<T>) {
      auto& entity = root->AddComponent<Core::Base::CoreEntity>();
      Core::Base::CoreEntityExtensions::CreateCoreComponent<T>(entity);
    }
    auto tail = World::Inert("Tail");
    tail->AddComponent<Engine::SphereCollider>();
    root->AddChild(std::move(tail));
    return world.Spawn(std::move(root));
  }

  void WalkInAndOut(Engine::SceneObject& walker) {
    walker.GetTransform().SetPosition({0, 0, 0});
    world.Step(3, Step);
    walker.GetTransform().SetPosition(Far);
    world.Step(3, Step);
  }

  static constexpr Vec3 Far{0, 0, 100};
  PlayerTagTriggerDetector* player = nullptr;
  EnemyTagTriggerDetector* enemy = nullptr;
  std::vector<std::string> trace;
};

TEST_F(TagTriggerDetectorTest, APlayerIsReportedInAndOutAndStillKnownAfterItLeft) {
  auto& creature = Walker<PlayerTag>("Creature");
  EXPECT_EQ(player->Player(), nullptr);
  creature.GetTransform().SetPosition({0, 0, 0});
  world.Step(3, Step);
  EXPECT_EQ(trace, (std::vector<std::string>{"onPlayer entered", "Player entered"}));
  EXPECT_EQ(player->Player(), creature.GetComponent<PlayerTag>()) << "the tag of the body, not of the tail";
  creature.GetTransform().SetPosition(Far);
  world.Step(3, Step);
  EXPECT_EQ(trace,
            (std::vector<std::string>{"onPlayer entered", "Player entered", "onPlayer exited", "Player exited"}));
  EXPECT_EQ(player->Player(), creature.GetComponent<PlayerTag>()) << "leaving does not clear it";
  EXPECT_EQ(enemy->Enemy(), nullptr) << "the enemy detector heard nothing of a player";
  EXPECT_FLOAT_EQ(player->detectDistance, 5.0f);
}

TEST_F(TagTriggerDetectorTest, OnlyBodiesWithTheDetectorsOwnTagCount) {
  // A static collider with a player tag, an untagged body: neither is anyone.
  auto& statue = Walker<PlayerTag>("Statue", /*withBody=*/false);
  auto& leaf = Walker<void>("Leaf");
  WalkInAndOut(statue);
  WalkInAndOut(leaf);
  EXPECT_TRUE(trace.empty()) << trace.front();

  auto& wolf = Walker<EnemyTag>("Wolf");
  WalkInAndOut(wolf);
  EXPECT_EQ(trace, (std::vector<std::string>{"onEnemy entered", "Enemy entered", "onEnemy exited", "Enemy exited"}));
  EXPECT_EQ(enemy->Enemy(), wolf.GetComponent<EnemyTag>());
  EXPECT_EQ(player->Player(), nullptr);

  // The one remembered goes with its object.
  world.App().DestroyImmediate(wolf);
  EXPECT_EQ(enemy->Enemy(), nullptr);
}

}  // namespace
}  // namespace Vorn::Testing::Tags
