// Level state: the status table, the handler's start at creation, its time keeping and
// listening, the two branching actions, and the level choice of LoadSceneInParent.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/components/TransformComponent.h"
#include "core/orm/components/ScriptableRepository.h"
#include "engine/reflection/Registry.h"
#include "engine/runtime/Application.h"
#include "modules/levels/actions/CheckLevelEndStatus.h"
#include "modules/levels/actions/CheckLevelStatus.h"
#include "modules/levels/actions/LoadSceneInParent.h"
#include "modules/levels/components/LevelPrefabHandler.h"
#include "modules/levels/components/LevelStateHandler.h"
#include "modules/resources/components/QuantitativeResourceHandler.h"
#include "support/Graph.h"
#include "support/World.h"

namespace Vorn::Testing::Levels {
namespace {

using namespace LevelLogic::Models;  // NOLINT(google-build-using-namespace)
using LevelLogic::Actions::CheckLevelEndStatus;
using LevelLogic::Actions::CheckLevelStatus;
using LevelLogic::Actions::ChooseLevel;
using LevelLogic::Actions::LoadSceneInParent;
using LevelLogic::Components::LevelPrefabHandler;
using LevelLogic::Components::LevelStateHandler;
using QuantitativeResource::Components::QuantitativeResourceHandler;
using QuantitativeResource::Models::QuantitativeResourceScriptableModel;
using Trace = std::vector<std::string>;

// The handlers and check actions of these tests work on one shared state asset, and the ports
// passed to Record write their names to one trace. The order of names in it is therefore the order
// in which the ports fired.
class LevelTest : public WorldTest {
 protected:
  template <class Port>
  void Record(Port& port, const std::string& name) {
    // The name is captured by value because the listener outlives this call.
    port.AddListener(Engine::Callback::From([this, name] { trace.push_back(name); }));
  }
  // Writes the data directly instead of going through the requests, so any status can be set up,
  // even pairs that no request produces, and no listener is notified.
  void Put(LevelStatus status, LevelStatus endStatus) {
    state.Data()->status = status;
    state.Data()->endStatus = endStatus;
  }
  LevelStateHandler& SpawnHandler(const std::string& label) {
    GraphBuilder graph(label);
    auto& handler = graph.Component<LevelStateHandler>();
    handler.levelState = &state;
    // Recording starts before the spawn, so a notice the handler passed on during its own creation
    // would appear in the trace.
    Record(handler.StatusChanged, label);
    world.Spawn(graph.Release());
    return handler;
  }

  LevelStateScriptableModel state{"LevelState"};
  Trace trace;
};

// The table has 20 rows, five requests from each of four statuses.
TEST_F(LevelTest, EveryRequestFromEveryStatusFollowsTheTable) {
  enum Request { Start, Fail, Finish, End, FastFinish };
  using S = LevelStatus;
  struct Case {
    S from;
    Request request;
    S status;
    S endStatus;  // with the end status Finished before the request
    // False where the level already has the requested status, and also for a fast finish of an
    // ended level.
    bool changes;
  };
  // Fail and Finish set the status and the end status together, while Start and End leave the end
  // status alone. FastFinish ends the level as finished: from Fail it turns the end status into
  // Finished, but from Ended it changes nothing and Fail stays.
  const Case cases[] = {
      {S::Start, Start, S::Start, S::Finished, false},
      {S::Start, Fail, S::Fail, S::Fail, true},
      {S::Start, Finish, S::Finished, S::Finished, true},
      {S::Start, End, S::Ended, S::Finished, true},
      {S::Start, FastFinish, S::Ended, S::Finished, true},

      {S::Fail, Start, S::Start, S::Fail, true},
      {S::Fail, Fail, S::Fail, S::Fail, false},
      {S::Fail, Finish, S::Finished, S::Finished, true},
      {S::Fail, End, S::Ended, S::Fail, true},
      {S::Fail, FastFinish, S::Ended, S::Finished, true},

      {S::Finished, Start, S::Start, S::Finished, true},
      {S::Finished, Fail, S::Fail, S::Fail, true},
      {S::Finished, Finish, S::Finished, S::Finished, false},
      {S::Finished, End, S::Ended, S::Finished, true},
      {S::Finished, FastFinish, S::Ended, S::Finished, true},

      {S::Ended, Start, S::Start, S::Fail, true},
      {S::Ended, Fail, S::Fail, S::Fail, true},
      {S::Ended, Finish, S::Finished, S::Finished, true},
      {S::Ended, End, S::Ended, S::Fail, false},
      {S::Ended, FastFinish, S::Ended, S::Fail, false},
  };
  int notices = 0;
  // One listener serves the whole table, so the count is set back to 0 before each request.
  state.onLevelStatusChanged.AddListener(Engine::Callback::From([&] { ++notices; }));
  for (const Case& c : cases) {
    // A failed level keeps Fail as its end status, so "kept" is visible in the table.
    Put(c.from, c.from == S::Fail || c.from == S::Ended ? S::Fail : S::Finished);
    notices = 0;
    switch (c.request) {
      case Start: state.StartLevel(); break;
      case Fail: state.FailLevel(); break;
      case Finish: state.FinishLevel(); break;
      case End: state.EndLevel(); break;
      case FastFinish: state.FastFinishLevel(); break;
    }
    SCOPED_TRACE(std::to_string(static_cast<int>(c.from)) + " request " + std::to_string(c.request));
    EXPECT_EQ(state.Status(), c.status);
    EXPECT_EQ(state.EndStatus(), c.endStatus);
    // A change gives exactly one notice. A fast finish therefore goes to Ended without a separate
    // notice for Finished.
    EXPECT_EQ(notices, c.changes ? 1 : 0);
  }
}

TEST_F(LevelTest, ANewHandlerStartsTheLevelAndOnlyEarlierHandlersHearIt) {
  SpawnHandler("Old");
  // An ended, failed level with a time of 12 makes the effect of the new handler visible: status
  // and time are reset, but the end status is kept.
  Put(LevelStatus::Ended, LevelStatus::Fail);
  state.Data()->levelTime = 12;
  SpawnHandler("New");
  EXPECT_EQ(state.Status(), LevelStatus::Start);
  EXPECT_EQ(state.EndStatus(), LevelStatus::Fail);
  EXPECT_EQ(state.LevelTime(), 0);
  // The new handler starts the level before it listens, so it does not pass on its own start.
  EXPECT_EQ(trace, (Trace{"Old"}));
  trace.clear();
  state.FailLevel();
  // Both listen now, and they are called in the order in which they were created.
  EXPECT_EQ(trace, (Trace{"Old", "New"}));
}

TEST_F(LevelTest, LevelTimeIsStoredAfterTheStatusChainsAndFailLeavesIt) {
  auto& handler = SpawnHandler("Level");
  world.Step(60);  // one second of game time after the start
  std::vector<float> seen;
  // Reads the time from inside the status chain, at the moment a graph connected to this port
  // would read it.
  handler.StatusChanged.AddListener(Engine::Callback::From([&] { seen.push_back(state.LevelTime()); }));
  handler.FinishLevel.Invoke();
  // The chain still sees the 0 from the start of the level; the measured second is stored only
  // after the listeners have run.
  EXPECT_EQ(seen, (std::vector<float>{0}));
  EXPECT_NEAR(state.LevelTime(), 1.0f, 1e-3f);
  world.Step(30);
  handler.FailLevel.Invoke();
  // Another 30 steps have passed, but a failure stores no time, so the value from the finish
  // remains.
  EXPECT_NEAR(state.LevelTime(), 1.0f, 1e-3f);
  handler.EndLevel.Invoke();
  // The time runs from the start of the level, not from the last request: 60 + 30 steps at 60 per
  // second give 1.5.
  EXPECT_NEAR(state.LevelTime(), 1.5f, 1e-3f);
  handler.StartLevel.Invoke();
  EXPECT_EQ(state.LevelTime(), 0);
  world.Step(6);
  handler.FastFinishLevel.Invoke();
  // The restart began a new measurement, so only the last 6 steps count: 6 / 60 = 0.1.
  EXPECT_NEAR(state.LevelTime(), 0.1f, 1e-3f);
  EXPECT_EQ(state.Status(), LevelStatus::Ended);
  EXPECT_EQ(state.EndStatus(), LevelStatus::Finished);
}

TEST_F(LevelTest, ADestroyedHandlerLeavesNoListenerBehind) {
  auto& first = SpawnHandler("First");
  world.App().Destroy(first.Owner());
  world.Step();
  // The state asset outlives its handlers, so a destroyed handler has to remove its listener
  // itself; a leftover one would be called on the next change.
  EXPECT_EQ(state.onLevelStatusChanged.ListenerCount(), 0u);
  SpawnHandler("Second");
  state.FinishLevel();
  EXPECT_EQ(trace, (Trace{"Second"}));
}

TEST_F(LevelTest, AHandlerWithoutItsAssetIsAConfigurationErrorWhenCreated) {
  GraphBuilder graph;
  graph.Component<LevelStateHandler>();
  world.Spawn(graph.Release());
  // Spawning does not throw for the missing asset; the error goes to the log and the test carries
  // on.
  EXPECT_TRUE(world.LogLines().Contains("levelState is not set"));
}

TEST_F(LevelTest, TheCheckActionsFireThePortOfTheStatusThenGoOn) {
  GraphBuilder graph;
  graph.Component<LevelStateHandler>().levelState = &state;
  auto& status = graph.Action<CheckLevelStatus>();
  auto& end = graph.Action<CheckLevelEndStatus>();
  Record(status.OnLevelStarted, "Started");
  Record(status.OnLevelFailed, "Failed");
  Record(status.OnLevelFinished, "Finished");
  Record(status.OnLevelEnded, "Ended");
  Record(status.OnExecuted, "OnExecuted");
  Record(end.OnLevelFailed, "EndFailed");
  Record(end.OnLevelFinished, "EndFinished");
  Record(end.OnExecuted, "EndOnExecuted");
  world.Spawn(graph.Release());
  const std::pair<LevelStatus, const char*> statuses[] = {{LevelStatus::Start, "Started"},
                                                          {LevelStatus::Fail, "Failed"},
                                                          {LevelStatus::Finished, "Finished"},
                                                          {LevelStatus::Ended, "Ended"}};
  for (const auto& [value, port] : statuses) {
    // The end status stays Finished throughout, so a port chosen by the wrong field would show up
    // for the other statuses.
    Put(value, LevelStatus::Finished);
    trace.clear();
    status.ExecuteAction();
    EXPECT_EQ(trace, (Trace{port, "OnExecuted"}));
  }
  // Only Fail and Finished have a port here. With Start or Ended as the end status the action
  // fires no result port but still goes on to OnExecuted.
  const std::pair<LevelStatus, Trace> ends[] = {{LevelStatus::Fail, {"EndFailed", "EndOnExecuted"}},
                                                {LevelStatus::Finished, {"EndFinished", "EndOnExecuted"}},
                                                {LevelStatus::Start, {"EndOnExecuted"}},
                                                {LevelStatus::Ended, {"EndOnExecuted"}}};
  for (const auto& [value, expected] : ends) {
    Put(LevelStatus::Ended, value);
    trace.clear();
    end.ExecuteAction();
    EXPECT_EQ(trace, expected);
  }
  // End after a failure ends the level as failed.
  state.StartLevel();
  state.FailLevel();
  state.EndLevel();
  trace.clear();
  end.ExecuteAction();
  // Here the end status comes from real requests instead of Put: the failure sets it to Fail, and
  // ending the level keeps it.
  EXPECT_EQ(trace, (Trace{"EndFailed", "EndOnExecuted"}));
}

TEST(LevelChoice, PlaysTheListOnceThenLoopsItsTail) {
  struct Case {
    // The level index, the length of the list, and how many entries at the end of the list are
    // repeated.
    std::int32_t index, count, loop;
    std::optional<std::pair<std::int32_t, std::int32_t>> expected;
  };
  // Within the list the entry is the index itself, with pass 0. Past it, the entry is count - loop
  // + (index - count) % loop and the pass is (index - count) / loop + 1. For 41 of 30 with loop
  // 11, the remainder of 11 / 11 is 0, which gives entry 19, and the pass is 1 + 1 = 2.
  const Case cases[] = {
      {0, 30, 11, {{0, 0}}},
      {29, 30, 11, {{29, 0}}},
      {30, 30, 11, {{19, 1}}},
      {40, 30, 11, {{29, 1}}},
      {41, 30, 11, {{19, 2}}},
      {5, 5, 1, {{4, 1}}},
      {7, 5, 5, {{2, 1}}},
      {2147483647, 30, 11, {{19 + (2147483647 - 30) % 11, (2147483647 - 30) / 11 + 1}}},
      // Outside the range: no entry.
      {-1, 30, 11, std::nullopt},
      {30, 30, 0, std::nullopt},
      {30, 30, 31, std::nullopt},
      {30, 30, -2, std::nullopt},
      {0, 0, 11, std::nullopt},
      {0, 0, 0, std::nullopt},
      // Before the end of the list the loop length is not consulted.
      {3, 30, 0, {{3, 0}}},
  };
  for (const Case& c : cases) {
    const auto choice = ChooseLevel(c.index, c.count, c.loop);
    SCOPED_TRACE(std::to_string(c.index) + " of " + std::to_string(c.count) + " loop " + std::to_string(c.loop));
    // An assertion, because the lines below read the expected pair and that is valid only when
    // both sides have a value.
    ASSERT_EQ(choice.has_value(), c.expected.has_value());
    if (choice) {
      EXPECT_EQ(choice->entry, c.expected->first);
      EXPECT_EQ(choice->loopPass, c.expected->second);
    }
  }
}

class LoadSceneInParentTest : public LevelTest {
 protected:
  void SetUp() override {
    for (int i = 0; i < 3; ++i) {
      auto level = World::Inert("Level" + std::to_string(i));
      // Each template has its own local position, and the parent stands at x = 100, so local and
      // world positions cannot be confused.
      level->GetTransform().SetLocalPosition({static_cast<float>(i), 2, 0});
      levels.Data()->push_back(std::make_shared<LevelPrefabModel>());
      // The entry holds a plain pointer. Moving the owner into `templates` leaves the object at
      // the same address, and `templates` keeps it alive for as long as the entries are used.
      levels.Data()->back()->prefab = level.get();
      templates.push_back(std::move(level));
    }
    parent = &world.Create("World");
    parent->GetTransform().SetPosition({100, 0, 0});
  }
  // Takes any engine object as the repository, so that a test can pass an asset of the wrong type.
  LoadSceneInParent& Build(Engine::Object* repositoryAsset, std::int32_t loop) {
    GraphBuilder graph("Loader");
    graph.Component<Core::Components::TransformComponent>();
    auto& handler = graph.Component<LevelPrefabHandler>();
    handler.levelPrefab = &levels;
    handler.levelsInLoop = loop;
    graph.Component<Core::Packages::ScriptableORM::Components::ScriptableRepository>().Repository = repositoryAsset;
    graph.Component<QuantitativeResourceHandler>().quantitativeResource = &loopPass;
    auto& load = graph.Action<LoadSceneInParent>();
    Record(load.OnExecuted, "OnExecuted");
    // The loader becomes a child of `parent`, and the chosen level is expected there too, as its
    // sibling.
    world.GetScene().Add(graph.Release(), parent);
    return load;
  }
  std::vector<std::string> Children() const {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < parent->ChildCount(); ++i) names.push_back(parent->Child(i).Name());
    return names;
  }

  LevelPrefabScriptableList levels{"Levels"};
  std::vector<std::unique_ptr<Engine::SceneObject>> templates;
  QuantitativeResourceScriptableModel levelIndex{"LevelIndex"};
  QuantitativeResourceScriptableModel loopPass{"LoopPass"};
  Engine::SceneObject* parent = nullptr;
};

TEST_F(LoadSceneInParentTest, PlacesTheChosenLevelBesideItselfAndCountsTheLoopPass) {
  auto& load = Build(&levelIndex, 2);
  levelIndex.SetAmount(2);  // the last entry, first pass
  // A value that no pass in this test produces, so the 0 below shows that the action wrote it.
  loopPass.SetAmount(9);
  load.ExecuteAction();
  EXPECT_EQ(Children(), (std::vector<std::string>{"Loader", "Level2"}));
  EXPECT_EQ(loopPass.Amount(), 0);
  const auto& placed = parent->Child(1).GetTransform();
  // The placed copy keeps the template's local position under the new parent, so its world x is
  // 100 + 2 = 102.
  EXPECT_EQ(placed.LocalPosition(), (Engine::Vec3{2, 2, 0}));
  EXPECT_NEAR(placed.Position().x, 102, 1e-4);

  levelIndex.SetAmount(3);  // past the list: the first entry of the loop, pass 1
  // With 3 levels and a loop of 2, index 3 gives entry 3 - 2 + 0 = 1 and pass 0 / 2 + 1 = 1. The
  // level placed before stays, so the new one is child 2.
  load.ExecuteAction();
  EXPECT_EQ(parent->Child(2).Name(), "Level1");
  EXPECT_EQ(loopPass.Amount(), 1);
  EXPECT_EQ(trace, (Trace{"OnExecuted", "OnExecuted"}));
}

TEST_F(LoadSceneInParentTest, AnIndexOutsideTheListFailsWithoutPlacingOrCounting) {
  struct Case {
    std::int32_t index, loop;
  };
  // A negative index, a loop of 0 and a loop longer than the list of 3 each leave no entry to
  // choose.
  for (const Case& c : {Case{-1, 2}, Case{3, 0}, Case{3, 4}}) {
    trace.clear();
    auto& load = Build(&levelIndex, c.loop);
    // Counted after Build, since each round adds another loader to the same parent.
    const std::size_t before = parent->ChildCount();
    levelIndex.SetAmount(c.index);
    loopPass.SetAmount(9);
    // The error comes before any effect: no child is added, the pass keeps its 9 and OnExecuted
    // does not fire.
    EXPECT_THROW(load.ExecuteAction(), std::out_of_range);
    EXPECT_EQ(parent->ChildCount(), before);
    EXPECT_EQ(loopPass.Amount(), 9);
    EXPECT_TRUE(trace.empty());
  }
  // In an empty list even index 0 has no entry, whatever the loop length.
  levels.Data()->clear();
  auto& load = Build(&levelIndex, 11);
  levelIndex.SetAmount(0);
  try {
    load.ExecuteAction();
    // Reached only if nothing was thrown. The explicit try block is there to compare the message,
    // which EXPECT_THROW does not do.
    ADD_FAILURE() << "no error";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "LoadSceneInParent: level index 0 has no entry in 'Levels' (0 levels, levelsInLoop 11)");
  }
}

TEST_F(LoadSceneInParentTest, MissingOrWrongReferencesAreConfigurationErrors) {
  // A valid asset of a type that is not a counter: the graph accepts it, and the mismatch is
  // reported only when the action runs.
  LevelStateScriptableModel notACounter("NotACounter");
  auto& wrong = Build(&notACounter, 2);
  EXPECT_THROW(wrong.ExecuteAction(), Engine::ConfigurationError);
  // Index 0 is inside the list, so the choice succeeds and the error comes from the entry's
  // missing prefab.
  levels.Data()->at(0)->prefab = nullptr;
  auto& empty = Build(&levelIndex, 2);
  levelIndex.SetAmount(0);
  try {
    empty.ExecuteAction();
    ADD_FAILURE() << "no error";
  } catch (const Engine::ConfigurationError& e) {
    EXPECT_STREQ(e.what(), "prefab of entry 0 of 'Levels' is not set");
  }
  // The two children are the loaders themselves; neither failure placed a level.
  EXPECT_EQ(parent->ChildCount(), 2u);
}

}  // namespace
}  // namespace Vorn::Testing::Levels
