// The level world: the grid of chunk copies built around the origin from the level's chunk
// template, the victim pool moved off the template, chunks handed to the far edge as the
// creature walks (cells rounded half to even, one chunk moved per frame, what was eaten
// regrowing first), sleeping jointed bodies, and the refusals that leave the level running.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/SceneObject.h"
#include "engine/scene/SceneFile.h"
#include "game/brumo/VictimPool.h"
#include "game/brumo/actions/RegenerateObjects.h"
#include "game/brumo/actions/UpdateChunks.h"
#include "game/brumo/actions/UpdateVictimPool.h"
#include "game/brumo/components/ChunkComponent.h"
#include "game/brumo/components/ChunkOptimizer.h"
#include "game/brumo/components/RegenerateComponent.h"
#include "game/brumo/models/EnvironmentScriptableList.h"
#include "modules/pathfinding/components/PathComponent.h"
#include "modules/resources/models/QuantitativeResourceScriptableModel.h"
#include "support/Graph.h"
#include "support/TestNodes.h"
#include "support/World.h"

namespace Game::Brumo {
namespace {

using Components::ChunkComponent;
using Components::ChunkOptimizer;
using Vorn::Engine::SceneObject;
using Vorn::Engine::Vec2;
using Vorn::Engine::Vec3;
using Vorn::Testing::GraphBuilder;

// Fixture that builds a one-entry level in memory and drives it by hand. The constructor makes the
// victim and chunk templates, Level() spawns the optimizer with its two actions and a creature,
// and Built() also runs generation to its end. Walk() then places the creature and fires
// UpdateChunks, so a test can look at what happened inside that call before it steps the world for
// the moves that take frames. The templates and models belong to the fixture and the optimizer
// refers to them, so a test that wants another template swaps it before generation starts.
class ChunkWorld : public Vorn::Testing::WorldTest {
 protected:
  ChunkWorld() {
    // The recorders share one trace, so it is emptied here; labels left by an earlier test would
    // otherwise add to what Traced() counts.
    Vorn::Testing::Trace().clear();
    // Levels count from one: level 1 picks entry 0, the single entry pushed below, while 0 and 2
    // both fall outside the list.
    maximalLevel.SetAmount(1);
    auto entry = std::make_shared<Models::EnvironmentModel>();
    environments.Data()->push_back(entry);
    // The victim has to exist before the chunk, because Chunk() puts its raw pointer into the
    // victim pool.
    victim = Victim();
    chunk = Chunk();
    entry->SetEnvPrefab(chunk.get());
  }

  std::unique_ptr<SceneObject> Victim() {
    GraphBuilder g("Mouse");
    g.Component<Components::RegenerateComponent>();
    g.Component<Vorn::Pathfinding::Components::PathComponent>();
    return g.Release();
  }

  // A 50 x 50 chunk: a berry that regrows (its Regenerate recorded as "berry"), a jointed
  // leaf, a plain body, the victim pool, and RegenerateObjects chained to PositionChanged.
  std::unique_ptr<SceneObject> Chunk(bool withChunk = true, bool withPool = true) {
    GraphBuilder g("Meadow Chunk");
    if (withChunk) {
      auto& component = g.Component<ChunkComponent>();
      // Two actions hang on PositionChanged: one regrows the food, the other leaves "moved" in the
      // trace, so tests can count firings and regrowth separately.
      auto& regrow = g.Action<Actions::RegenerateObjects>();
      GraphBuilder::Connect(component.PositionChanged, regrow.Execute);
      auto& moved = g.Action<Vorn::Testing::Recorder>();
      moved.label = "moved";
      GraphBuilder::Connect(component.PositionChanged, moved.Execute);
    }
    // The pool makes four victims within 10 units of the creature. It points at the victim
    // template, which the fixture keeps owning.
    if (withPool) g.Object().AddComponent<VictimPool>().victims = {{victim.get(), 4, 10, 30}};
    GraphBuilder berry("Berry");
    auto& regenerate = berry.Component<Components::RegenerateComponent>();
    auto& grown = berry.Action<Vorn::Testing::Recorder>();
    grown.label = "berry";
    GraphBuilder::Connect(regenerate.Regenerate, grown.Execute);
    g.Object().AddChild(berry.Release());
    // The leaf has a body and a joint, the crate below a body alone; the sleeping test relies on
    // this difference.
    SceneObject& leaf = g.Object().CreateChild("Leaf");
    leaf.AddComponent<Vorn::Engine::Rigidbody>();
    leaf.AddComponent<Vorn::Engine::ConfigurableJoint>();
    g.Object().CreateChild("Crate").AddComponent<Vorn::Engine::Rigidbody>();
    return g.Release();
  }

  // The level object: the optimizer and its actions, the creature at `at`.
  ChunkOptimizer& Level(const Vec3& at = Vec3(0.0f), Components::ChunkGridSize count = {3, 3}) {
    // The creature is made first so that the optimizer already has its player when the world
    // object is spawned.
    creature = &world.Create("Creature");
    creature->GetTransform().SetPosition(at);
    GraphBuilder g("World");
    auto& optimizer = g.Component<ChunkOptimizer>();
    optimizer.EnvList().Reset(&environments);
    optimizer.MaximalLevelModel().Reset(&maximalLevel);
    optimizer.chunkCount = count;
    optimizer.player.Reset(&creature->GetTransform());
    auto& generated = g.Action<Vorn::Testing::Recorder>();
    generated.label = "generated";
    GraphBuilder::Connect(optimizer.Generated, generated.Execute);
    // Both pointers stay usable after Spawn, since the built object itself is handed over; Walk()
    // and the pool tests fire the actions through them.
    update = &g.Action<Actions::UpdateChunks>();
    pool = &g.Action<Actions::UpdateVictimPool>();
    world.Spawn(g.Release());
    return optimizer;
  }

  // Generates and steps until the grid stands.
  ChunkOptimizer& Built(const Vec3& at = Vec3(0.0f)) {
    ChunkOptimizer& optimizer = Level(at);
    optimizer.MaximalLevelModelLoaded();
    // Generation is spread over frames: after one step nothing is announced yet, after three the
    // grid is complete.
    world.Step(3);
    return optimizer;
  }

  // Counts exact matches since the trace was last cleared. Labels from the build are included
  // unless the test clears the trace after Built().
  int Traced(const std::string& label) const {
    const auto& trace = Vorn::Testing::Trace();
    return static_cast<int>(std::count(trace.begin(), trace.end(), label));
  }

  // Moves the creature in one jump and runs the chunk update in the same call. No frame passes, so
  // anything that shows right afterwards was done synchronously.
  void Walk(const Vec3& to) {
    creature->GetTransform().SetPosition(to);
    update->Execute.Invoke();
  }

  Vorn::QuantitativeResource::Models::QuantitativeResourceScriptableModel maximalLevel{"MaxItemLevel"};
  Models::EnvironmentScriptableList environments{"Environments"};
  std::unique_ptr<SceneObject> victim, chunk;
  SceneObject* creature = nullptr;
  Actions::UpdateChunks* update = nullptr;
  Actions::UpdateVictimPool* pool = nullptr;
};

// Follows generation frame by frame, then checks the whole grid. The order matters to other tests,
// which find chunks by index.
TEST_F(ChunkWorld, TheGridIsBuiltAroundTheOriginInCellOrderAndTheMasterCopyGoes) {
  ChunkOptimizer& optimizer = Level();
  optimizer.MaximalLevelModelLoaded();
  world.Step(1);
  EXPECT_EQ(Traced("generated"), 0) << "generation waits a frame, then a frame after the master";
  world.Step(2);
  ASSERT_EQ(Traced("generated"), 1);
  ASSERT_TRUE(optimizer.IsGenerated());
  SceneObject* level = optimizer.LevelRoot();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->Name(), "Level");
  EXPECT_EQ(level->Parent(), nullptr);
  ASSERT_EQ(level->ChildCount(), 9u) << "the master copy is gone";
  ASSERT_EQ(optimizer.Chunks.size(), 9u);
  // x is the outer axis and y the inner one, so the index is (x + 1) * 3 + (y + 1): cell (1, -1)
  // is chunk 6, and chunks 0 to 2 are the column at x = -1.
  const std::vector<Vec2> cells = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 0}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};
  for (std::size_t i = 0; i < cells.size(); ++i) {
    ChunkComponent* c = optimizer.Chunks[i].Get();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Owner().Name(), std::to_string(i));
    EXPECT_EQ(c->ChunkPos(), cells[i]);
    // The cell's y runs along world z. With chunks 50 wide, cell (1, -1) stands at (50, 0, -50).
    EXPECT_EQ(c->Owner().GetTransform().Position(), Vec3(cells[i].x * 50, 0, cells[i].y * 50));
    EXPECT_EQ(c->Owner().GetComponent<VictimPool>(), nullptr) << "no copy carries a victim pool";
  }
}

// The creature stands off the origin here, so victims placed around the origin instead of around
// the creature could be told apart.
TEST_F(ChunkWorld, TheVictimPoolMovesOntoTheOptimizerAndIsMadeAroundTheCreature) {
  ChunkOptimizer& optimizer = Built({3, 0, 4});
  ASSERT_TRUE(optimizer.victimPool);
  EXPECT_EQ(&optimizer.victimPool->Owner(), &optimizer.Owner());
  EXPECT_TRUE(optimizer.victimPool->Initialized());
  ASSERT_EQ(optimizer.victimPool->Spawned().size(), 4u);
  EXPECT_EQ(optimizer.victimPool->victims[0].prefab.Get(), victim.get()) << "references are shared, not cloned";
  for (const auto& spawned : optimizer.victimPool->Spawned()) {
    EXPECT_LE(glm::distance(spawned.transform->Position(), Vec3(3, 0, 4)), 10.0f);
  }
  // Recycling goes through the optimizer's pool at the creature's place.
  creature->GetTransform().SetPosition({200, 0, 0});
  pool->Execute.Invoke();
  EXPECT_EQ(optimizer.victimPool->RecycledCount(), 4);
}

// Checks what each copy collected for itself. The parent check matters because a list still
// pointing into the template or a sibling chunk would have the right size and names too.
TEST_F(ChunkWorld, EachChunkGathersWhatRegrowsAndPutsOnlyItsJointedBodiesToSleep) {
  ChunkOptimizer& optimizer = Built();
  for (const auto& c : optimizer.Chunks) {
    ASSERT_EQ(c->regenerateObjects.size(), 1u);
    EXPECT_EQ(c->regenerateObjects[0]->Owner().Name(), "Berry");
    EXPECT_EQ(c->regenerateObjects[0]->Owner().Parent(), &c->Owner()) << "its own berry";
    ASSERT_EQ(c->rigidbodies.size(), 1u);
    EXPECT_EQ(c->rigidbodies[0]->Owner().Name(), "Leaf");
    // Asleep means kinematic: the jointed leaf is held, while the crate, which has no joint, is
    // left to the simulation.
    EXPECT_TRUE(c->rigidbodies[0]->Kinematic());
    EXPECT_FALSE(c->Owner().FindChild("Crate")->GetComponent<Vorn::Engine::Rigidbody>()->Kinematic());
  }
  ChunkComponent& first = *optimizer.Chunks[0];
  first.WakeUp();
  EXPECT_FALSE(first.rigidbodies[0]->Kinematic());
  first.Sleep();
  EXPECT_TRUE(first.rigidbodies[0]->Kinematic());
}

TEST_F(ChunkWorld, CrossingIntoTheNextCellSendsTheColumnLeftBehindAheadOneChunkAFrame) {
  ChunkOptimizer& optimizer = Built();
  // Building the grid already fired PositionChanged on the copies, so the trace is cleared to
  // count the walk alone.
  Vorn::Testing::Trace().clear();
  // 24 / 50 is 0.48 and rounds to cell 0, so nothing is handed on; 26 / 50 below is 0.52 and
  // rounds to cell 1.
  Walk({24, 0, 0});
  EXPECT_EQ(optimizer.playerChunk, Vec2(0, 0));
  EXPECT_TRUE(Vorn::Testing::Trace().empty());
  Walk({26, 0, 0});
  EXPECT_EQ(optimizer.playerChunk, Vec2(1, 0));
  EXPECT_EQ(Traced("moved"), 3) << "PositionChanged fires as the cells are given, before any move";
  EXPECT_EQ(Traced("berry"), 3) << "what was eaten regrows in each chunk handed on";
  // The column at x = -1 is held by pointer, as the same chunk objects are reused at the other
  // edge rather than made again.
  std::vector<ChunkComponent*> column;
  for (std::size_t i = 0; i < 3; ++i) column.push_back(optimizer.Chunks[i].Get());
  // With the creature in cell 1 the far edge is cell 2, so (-1, y) becomes (2, y). All three cells
  // are set at once, although the transforms follow later.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(column[i]->ChunkPos(), Vec2(2, static_cast<float>(i) - 1));
  // The routine moves the first chunk at once, then one more each frame.
  auto atNewPlace = [&] {
    int n = 0;
    // The bool adds 0 or 1. Comparing floats exactly is fine, as the new place is 2 * 50.
    for (ChunkComponent* c : column) n += c->Owner().GetTransform().Position().x == 100.0f;
    return n;
  };
  EXPECT_EQ(atNewPlace(), 1);
  world.Step(1);
  EXPECT_EQ(atNewPlace(), 2);
  world.Step(1);
  EXPECT_EQ(atNewPlace(), 3);
  // The third chunk is already in place; this further frame lets the routine finish, and the queue
  // is expected empty only after it.
  world.Step(1);
  EXPECT_TRUE(optimizer.chunkQueue.empty());
  EXPECT_EQ(optimizer.MovedCount(), 3);
  for (ChunkComponent* c : column) EXPECT_TRUE(c->Owner().ActiveSelf());
}

// The creature's x and the cell expected for it.
struct CellCase {
  float x;
  float cell;
};

class ChunkCells : public ChunkWorld, public ::testing::WithParamInterface<CellCase> {};

// Each value gets a freshly built world with the creature's cell at 0, so no case depends on the
// one before it.
TEST_P(ChunkCells, ACellIsTheCreaturesPlaceOverTheChunkSizeRoundedHalfToEven) {
  ChunkOptimizer& optimizer = Built();
  Walk({GetParam().x, 0, 0});
  EXPECT_EQ(optimizer.playerChunk.x, GetParam().cell) << "at x " << GetParam().x;
}

// The first four lie exactly on a border: 0.5 gives 0, 1.5 gives 2, -0.5 gives 0 and -2.5 gives
// -2. Rounding halves away from zero would give 1, 2, -1 and -3. The last two lie just past a
// border, at 0.52 and -0.52.
INSTANTIATE_TEST_SUITE_P(Borders, ChunkCells,
                         ::testing::Values(CellCase{25, 0}, CellCase{75, 2}, CellCase{-25, 0}, CellCase{-125, -2},
                                           CellCase{26, 1}, CellCase{-26, -1}));

// Both axes change in one update. The corner chunk belongs to the column and the row left behind,
// so it has to be shifted on x and on y to end up diagonally opposite.
TEST_F(ChunkWorld, ADiagonalStepSendsAColumnAndARowAndTheCornerChunkTwice) {
  ChunkOptimizer& optimizer = Built();
  Walk({30, 0, 30});
  EXPECT_EQ(optimizer.playerChunk, Vec2(1, 1));
  EXPECT_EQ(optimizer.chunkQueue.size(), 6u) << "three of the column, three of the row, the corner in both";
  ChunkComponent& corner = *optimizer.Chunks[0];  // (-1, -1)
  EXPECT_EQ(corner.ChunkPos(), Vec2(2, 2));
  // Six entries at one a frame fit into eight steps, with room for the routine to finish.
  world.Step(8);
  EXPECT_EQ(corner.Owner().GetTransform().Position(), Vec3(100, 0, 100));
  std::vector<Vec2> cells;
  for (const auto& c : optimizer.Chunks) cells.push_back(c->ChunkPos());
  // The grid around (1, 1) covers cells 0 to 2 on both axes. There are nine chunks and nine cells,
  // so finding each cell also shows that no two chunks share one.
  for (float x : {0.0f, 1.0f, 2.0f}) {
    for (float y : {0.0f, 1.0f, 2.0f}) EXPECT_NE(std::find(cells.begin(), cells.end(), Vec2(x, y)), cells.end());
  }
}

// 110 / 50 is 2.2, so the cell goes from 0 straight to 2. Chunks are handed on for a step of one
// cell; a longer jump only updates playerChunk.
TEST_F(ChunkWorld, AJumpOfTwoCellsHandsOnNoChunkButTakesTheNewCell) {
  ChunkOptimizer& optimizer = Built();
  Walk({110, 0, 0});
  EXPECT_EQ(optimizer.playerChunk, Vec2(2, 0));
  EXPECT_TRUE(optimizer.chunkQueue.empty());
  EXPECT_EQ(Traced("moved"), 8) << "only the copies' first cells (the centre copy keeps the template's (0, 0))";
}

TEST_F(ChunkWorld, AMovedChunkRebuildsTheNavigationMeshUnderItsOldAndNewPlace) {
  // Added to the template before the build, so that each copy brings its own 50 x 50 piece of
  // ground.
  chunk->CreateChild("Ground").AddComponent<Vorn::Engine::NavMeshSource>().size = {50, 1, 50};
  ChunkOptimizer& optimizer = Built();
  auto& nav = Vorn::Engine::NavigationWorld::Of(world.App());
  Vorn::Engine::NavBuildSettings coarse;
  coarse.cellSize = 1.0f;
  coarse.cellHeight = 0.5f;
  ASSERT_TRUE(nav.SetSettings(coarse));
  ASSERT_TRUE(nav.Build());
  Vorn::Engine::NavPoint hit;
  // The outermost cell, 1, ends at x = 75, so 110 has no ground yet. This makes the hit after the
  // walk meaningful.
  EXPECT_FALSE(nav.NearestPoint({110, 0, 0}, 2.0f, Vorn::Engine::NavAreas::All, hit));
  const auto changes = nav.ChangeCount();
  // 30 / 50 rounds to cell 1. The column leaves cell -1 (x -75 to -25) for cell 2 (75 to 125): 110
  // gains ground and -60 loses it.
  Walk({30, 0, 0});
  world.Step(4);
  EXPECT_EQ(nav.ChangeCount(), changes + 6) << "two areas for each of three chunks";
  EXPECT_TRUE(nav.NearestPoint({110, 0, 0}, 2.0f, Vorn::Engine::NavAreas::All, hit)) << "the new column stands on it";
  EXPECT_FALSE(nav.NearestPoint({-60, 0, 0}, 2.0f, Vorn::Engine::NavAreas::All, hit)) << "the old place is gone";
  EXPECT_EQ(optimizer.MovedCount(), 3);
}

TEST_F(ChunkWorld, AnEvenChunkCountIsRaisedToTheNextOddOneWithAWarning) {
  // The count is written straight into the field here, past the scene reader, so the optimizer
  // itself has to correct it: 4 becomes 5, 3 stays, and 5 * 3 gives 15 chunks.
  ChunkOptimizer& optimizer = Level({}, {4, 3});
  optimizer.MaximalLevelModelLoaded();
  world.Step(3);
  EXPECT_TRUE(world.LogLines().Contains("chunkCount (4, 3) must be odd on both axes"));
  EXPECT_TRUE(world.LogLines().Contains("(5, 3) chunks are built"));
  EXPECT_EQ(optimizer.Chunks.size(), 15u);
  EXPECT_TRUE(optimizer.IsGenerated());
}

// One way for generation to be refused. The text in what also becomes the test's name, so it must
// be unique and hold only letters, digits or underscores.
struct RefusalCase {
  const char* what;
  std::int32_t level;
  bool withChunk;
  bool withPlayer;
  const char* message;
};

class ChunkRefusals : public ChunkWorld, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ChunkRefusals, BuildNothingAndSayWhy) {
  const RefusalCase& c = GetParam();
  maximalLevel.SetAmount(c.level);
  // Assigning chunk frees the old template, so the list entry must be pointed at the new one
  // before generation reads it.
  if (!c.withChunk) {
    chunk = Chunk(false);
    environments.Data()->at(0)->SetEnvPrefab(chunk.get());
  }
  ChunkOptimizer& optimizer = Level();
  // Level() has just set the player, so this case takes it away again before generation starts.
  if (!c.withPlayer) optimizer.player.Reset();
  optimizer.MaximalLevelModelLoaded();
  world.Step(3);
  EXPECT_TRUE(world.LogLines().Contains(c.message)) << ::testing::PrintToString(world.LogLines().Texts());
  EXPECT_TRUE(world.LogLines().Contains("no world is built"));
  EXPECT_EQ(optimizer.LevelRoot(), nullptr);
  EXPECT_EQ(Traced("generated"), 0);
  // The level goes on: chunk updates and pool updates are harmless.
  Walk({60, 0, 0});
  // No pool was moved onto the optimizer and no grid exists; the test asks only that these calls
  // return and the world keeps stepping.
  pool->Execute.Invoke();
  world.Step(2);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, ChunkRefusals,
    ::testing::Values(
        RefusalCase{"LevelZero", 0, true, true, "level 0 has no entry in the environment list"},
        RefusalCase{"PastTheList", 2, true, true, "level 2 has no entry in the environment list (1 entries"},
        RefusalCase{"NoChunkComponent", 1, false, true,
                    "the chunk template 'Meadow Chunk' of level 1 has no Game.Brumo.Components.ChunkComponent"},
        RefusalCase{"NoPlayer", 1, true, false, "player is not set; the creature must be made before the world"}),
    [](const auto& info) { return std::string(info.param.what); });

// Here the scene reader corrects the count while loading, so no world has to run. The issue
// carries the path of the field, counted from zero: components[1] is the second component of the
// first object.
TEST_F(ChunkWorld, AFilesEvenChunkCountIsSaidWhereItWasWrittenAndRaisedToTheNextOdd) {
  const auto loaded =
      Vorn::Engine::SceneFile::ReadScene(R"({"format":"vorn.scene","version":1,"name":"Level","objects":[
    {"id":1,"name":"World","components":[{"id":2,"type":"Vorn.Core.Base.CoreEntity"},
      {"id":3,"type":"Game.Brumo.Components.ChunkOptimizer","fields":{"chunkCount":{"x":3,"y":2}}}]}]})",
                                         "level.scene.json");
  // x is 3 and already odd, so y alone is reported.
  ASSERT_EQ(loaded.issues.size(), 1u);
  EXPECT_EQ(loaded.issues[0].path, "$.objects[0].components[1].fields.chunkCount.y");
  EXPECT_EQ(loaded.issues[0].message,
            "2 is even; the grid needs the creature's chunk at its centre, so 3 chunks are built along y");
  const auto* optimizer = loaded.roots[0]->GetComponent<ChunkOptimizer>();
  ASSERT_NE(optimizer, nullptr);
  EXPECT_EQ(optimizer->chunkCount.x, 3);
  EXPECT_EQ(optimizer->chunkCount.y, 3);
}

TEST_F(ChunkWorld, AChunkTemplateWithoutAVictimPoolBuildsAWorldWithoutVictims) {
  // The template is replaced and the entry pointed at it before Built(), as the old template is
  // freed by the assignment.
  chunk = Chunk(true, false);
  environments.Data()->at(0)->SetEnvPrefab(chunk.get());
  ChunkOptimizer& optimizer = Built();
  EXPECT_TRUE(optimizer.IsGenerated());
  EXPECT_FALSE(optimizer.victimPool);
  EXPECT_TRUE(world.LogLines().Contains("has no Game.Brumo.VictimPool, so the level has no victims"));
  pool->Execute.Invoke();
}

// PositionChanged makes food regrow, so giving a chunk the cell it already has must not fire it.
TEST_F(ChunkWorld, ACellIsGivenOnlyWhenItDiffers) {
  GraphBuilder g("Chunk");
  auto& c = g.Component<ChunkComponent>();
  auto& moved = g.Action<Vorn::Testing::Recorder>();
  GraphBuilder::Connect(c.PositionChanged, moved.Execute);
  world.Spawn(g.Release());
  c.SetChunkPos({0, 0});
  // The comparison has a tolerance: a difference of a millionth counts as the same cell, and the
  // event stays silent.
  c.SetChunkPos({1e-6f, 0});
  EXPECT_EQ(moved.count, 0);
  c.SetChunkPos({1, 0});
  c.SetChunkPos({1, 0});
  EXPECT_EQ(moved.count, 1);
}

}  // namespace
}  // namespace Game::Brumo
