// Where a graph's nodes live: the actions of an entity side by side, each on a cache line
// of its own, when the entity was loaded or copied and, up to the first arena's room, when
// it was built action by action; and an action held elsewhere keeps its memory after its
// entity is gone.

#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/CoreEntity.h"
#include "core/components/UpdateHandler.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneFile.h"
#include "support/Graph.h"
#include "support/TestNodes.h"
#include "support/World.h"

namespace Vorn::Testing {
namespace {

using Core::Base::CoreAction;
using Core::Base::CoreEntity;

constexpr std::uintptr_t Line = 64;

std::uintptr_t AddressOf(const CoreAction& action) {
  return reinterpret_cast<std::uintptr_t>(&action);
}

// Every action starts a cache line, and each follows the one before it within a few lines.
void ExpectSideBySide(const CoreEntity& entity, std::size_t count) {
  const auto& actions = entity.Actions();
  ASSERT_EQ(actions.size(), count);
  for (std::size_t i = 0; i < actions.size(); ++i) {
    EXPECT_EQ(AddressOf(*actions[i]) % Line, 0u) << "action " << i << " starts a cache line";
    if (i > 0) {
      const std::uintptr_t step = AddressOf(*actions[i]) - AddressOf(*actions[i - 1]);
      EXPECT_GT(step, 0u);
      EXPECT_LE(step, 4 * Line) << "action " << i << " follows the one before it";
    }
  }
}

class Placement : public WorldTest {
 protected:
  std::unique_ptr<Engine::SceneObject> Chain(std::size_t count) {
    GraphBuilder g("Chain");
    auto& update = g.Component<Core::Components::UpdateHandler>();
    Core::Base::OutputCorePort* from = &update.OnUpdate;
    for (std::size_t i = 0; i < count; ++i) {
      auto& step = g.Action<Recorder>();
      GraphBuilder::Connect(*from, step.Execute);
      from = &step.OnExecuted;
    }
    return g.Release();
  }
};

TEST_F(Placement, AnEntitysActionsLieSideBySideEachOnItsOwnCacheLineWhenLoadedOrCopied) {
  constexpr std::size_t count = 7;
  auto built = Chain(count);
  auto loaded = Engine::SceneFile::ReadTemplate(Engine::SceneFile::WriteTemplate(*built), "Chain.template.json");
  ASSERT_EQ(loaded.roots.size(), 1u);
  ExpectSideBySide(*loaded.roots[0]->GetComponent<CoreEntity>(), count);

  Engine::SceneObject& copy = Engine::Instantiate(*built, world.GetScene());
  ExpectSideBySide(*copy.GetComponent<CoreEntity>(), count);
  world.Step();
  for (const auto& action : copy.GetComponent<CoreEntity>()->Actions()) {
    EXPECT_EQ(static_cast<Recorder&>(*action).count, 1) << "the copy's chain runs";
  }
}

TEST_F(Placement, ActionsMadeOneByOneShareTheirEntitysFirstArenaUntilItIsFull) {
  auto built = Chain(4);
  ExpectSideBySide(*built->GetComponent<CoreEntity>(), 4);
}

TEST_F(Placement, AnActionHeldElsewhereOutlivesItsEntityAndIsFreedWithItsLastHolder) {
  Engine::SceneObject& object = world.Spawn(Chain(3));
  std::shared_ptr<CoreAction> kept = object.GetComponent<CoreEntity>()->Actions()[1];
  std::weak_ptr<CoreAction> watched = kept;
  world.App().Destroy(object);
  world.Step(2);
  ASSERT_FALSE(watched.expired());
  EXPECT_EQ(static_cast<Recorder&>(*kept).label, "recorder") << "its memory is still the action's";
  kept->OnExecuted.Connect(kept->Execute);
  kept.reset();
  EXPECT_TRUE(watched.expired());
}

}  // namespace
}  // namespace Vorn::Testing
