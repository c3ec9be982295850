// LoadScene: a graph asks for another scene, the load runs over frames, and the new scene
// replaces the one the graph lives in; a bad name or no scene manager leaves it running.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/actions/LoadScene.h"
#include "core/actions/LoadSceneWithBar.h"
#include "core/components/StartHandler.h"
#include "core/protoelements/ProgressBar.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/runtime/SceneObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/TempDirectory.h"
#include "engine/ui/UiRect.h"
#include "support/Graph.h"
#include "support/World.h"

namespace Vorn::Testing {
namespace {

using Core::Actions::LoadScene;
using Core::Actions::LoadSceneWithBar;
using Core::Packages::ProtoElements::ProgressBar;
using Engine::Ref;
using Engine::SceneObject;

// The scene manager is left for the tests to add, because one of them checks what happens without
// it.
class LoadSceneAction : public WorldTest {
 protected:
  LoadSceneAction() {
    // The file is written before the database gets the directory, so it is there whenever the
    // database reads it. Three root objects give a load enough work to spread over frames.
    WriteBytes(dir / "Next.scene.json",
               R"({"format":"vorn.scene","objects":[{"name":"NextRoot"},{"name":"Other"},{"name":"Third"}]})");
    assets = &world.App().AddSystem<Engine::AssetDatabase>(dir.Path());
  }

  // A graph that runs LoadScene(name) on its first frame.
  SceneObject& Loader(const std::string& name) {
    GraphBuilder graph("Loader");
    auto& start = graph.Component<Core::Components::StartHandler>();
    auto& load = graph.Action<LoadScene>();
    load.SceneName = name;
    GraphBuilder::Connect(start.OnStart, load.Execute);
    return world.Spawn(graph.Release());
  }

  // A graph with a progress bar that runs LoadSceneWithBar(name) on its first frame.
  SceneObject& BarLoader(const std::string& name, ProgressBar*& bar) {
    GraphBuilder graph("BarLoader");
    auto& start = graph.Component<Core::Components::StartHandler>();
    // The bar is handed back through the parameter and belongs to the spawned object, so the
    // pointer is valid only as long as that object lives.
    bar = &graph.Component<ProgressBar>();
    auto& fill = graph.Object().AddComponent<Engine::Ui::UiRect>();
    fill.SetSize({100, 10});
    bar->SetProgressBarAmountTransform(&fill);
    auto& load = graph.Action<LoadSceneWithBar>();
    load.SceneName = name;
    GraphBuilder::Connect(start.OnStart, load.Execute);
    return world.Spawn(graph.Release());
  }

  TempDirectory dir;
  Engine::AssetDatabase* assets = nullptr;
};

TEST_F(LoadSceneAction, SwitchesScenesOverFramesAndItsRoutineEndsWithItsObject) {
  auto& manager = world.App().AddSystem<Engine::SceneManager>(world.App(), *assets);
  manager.SetUnitsPerFrame(1);
  Ref<SceneObject> loader(&Loader("Next"));
  // The first frame runs OnStart, which asks for the load. The frame count below starts at 1 to
  // include this step.
  world.Step();
  EXPECT_TRUE(manager.IsLoading());
  int frames = 1;
  while (manager.IsLoading() && frames < 50) {
    EXPECT_TRUE(loader) << "the graph's scene runs until the new one is in";
    world.Step();
    ++frames;
  }
  // A load done in one go would fail here; one unit per frame spreads it out.
  EXPECT_GT(frames, 3);
  EXPECT_FALSE(loader);
  EXPECT_NE(world.App().Find("NextRoot"), nullptr);
  world.Step(2);
  EXPECT_EQ(world.App().SceneCount(), 1u);
}

TEST_F(LoadSceneAction, AnUnknownSceneIsReportedAndTheGraphsSceneStays) {
  world.App().AddSystem<Engine::SceneManager>(world.App(), *assets);
  // No scene has this name, since the fixture writes just Next.scene.json, so the load fails and
  // the old scene is kept.
  Ref<SceneObject> loader(&Loader("Nxet"));
  world.Step(3);
  EXPECT_TRUE(loader);
  EXPECT_TRUE(world.LogLines().Contains("Scene 'Nxet' was not loaded: no scene is named 'Nxet'"));
}

TEST_F(LoadSceneAction, WithoutASceneManagerItSaysSoAndStopsTheChain) {
  Ref<SceneObject> loader(&Loader("Next"));
  world.Step();
  EXPECT_TRUE(loader);
  EXPECT_TRUE(world.LogLines().Contains("LoadScene on 'Loader': no scene manager runs, scene 'Next' is not loaded"));
}

TEST_F(LoadSceneAction, WithBarTheBarFollowsTheLoadAndIsFullWhenItsObjectIsKept) {
  auto& manager = world.App().AddSystem<Engine::SceneManager>(world.App(), *assets);
  manager.SetUnitsPerFrame(1);
  ProgressBar* bar = nullptr;
  SceneObject& loader = BarLoader("Next", bar);
  // Kept, the loader outlives the scene switch, so its bar can still be read once the load is
  // done.
  manager.KeepAcrossLoads(loader);
  Ref<ProgressBar> kept(bar);
  std::vector<float> seen;
  // Stops at a full bar or after 20 frames. The empty check comes first because back() on an empty
  // vector is undefined.
  for (int i = 0; i < 20 && (seen.empty() || seen.back() < 1.0f); ++i) {
    world.Step();
    seen.push_back(kept->ProgressValue());
  }
  EXPECT_EQ(seen.front(), 0.0f) << "the first look, in the frame of the request";
  EXPECT_EQ(seen.back(), 1.0f);
  EXPECT_GT(seen.size(), 4u);
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
  EXPECT_NE(world.App().Find("NextRoot"), nullptr);
}

TEST_F(LoadSceneAction, WithBarTheLoadGoesOnWhenTheLoadersObjectIsDeactivated) {
  auto& manager = world.App().AddSystem<Engine::SceneManager>(world.App(), *assets);
  manager.SetUnitsPerFrame(1);
  ProgressBar* bar = nullptr;
  SceneObject& loader = BarLoader("Next", bar);
  manager.KeepAcrossLoads(loader);
  // The first frame makes the request and leaves the bar at 0; the second moves it, giving a value
  // to compare with after the deactivation.
  world.Step(2);
  const float shown = bar->ProgressValue();
  EXPECT_GT(shown, 0.0f);
  loader.SetActive(false);
  // The load does not depend on the loader's routine, so it finishes while the object is inactive
  // and the bar stays put.
  for (int i = 0; i < 20 && manager.IsLoading(); ++i) world.Step();
  EXPECT_FALSE(manager.IsLoading());
  EXPECT_NE(world.App().Find("NextRoot"), nullptr);
  EXPECT_EQ(bar->ProgressValue(), shown) << "the routine ended with its object's activity";
}

TEST_F(LoadSceneAction, WithBarAFailedLoadLeavesTheBarAsItWas) {
  world.App().AddSystem<Engine::SceneManager>(world.App(), *assets);
  ProgressBar* bar = nullptr;
  Ref<SceneObject> loader(&BarLoader("Nowhere", bar));
  // Set before the first frame and away from both 0 and 1, so a reset or a fill by the failed load
  // would show.
  bar->SetProgressValue(0.25f);
  world.Step(3);
  // Fatal on failure because bar is a raw pointer into this object and the next line reads through
  // it.
  ASSERT_TRUE(loader);
  EXPECT_EQ(bar->ProgressValue(), 0.25f);
  EXPECT_TRUE(world.LogLines().Contains("Scene 'Nowhere' was not loaded"));
}

}  // namespace
}  // namespace Vorn::Testing
