// Named scenes loaded over frames: progress, the switch, objects kept across loads, and
// what a bad request or a bad file leaves running.

#include <string>

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/SceneObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/TempDirectory.h"
#include "support/World.h"

namespace Vorn::Testing {
namespace {

using Engine::AssetDatabase;
using Engine::Ref;
using Engine::SceneLoad;
using Engine::SceneManager;
using Engine::SceneObject;

// A scene file of `count` roots named <prefix>0, <prefix>1, ..., each with one child.
std::string SceneText(const std::string& prefix, int count, const std::string& extra = "") {
  std::string objects;
  for (int i = 0; i < count; ++i) {
    if (!objects.empty()) objects += ",";
    objects += R"({"name":")" + prefix + std::to_string(i) + R"(","children":[{"name":"Child"}]})";
  }
  // Extra is one more root object given as raw JSON. The comma is left out when count is 0, so an
  // extra root alone still makes a valid array.
  if (!extra.empty()) objects += (objects.empty() ? "" : ",") + extra;
  return R"({"format":"vorn.scene","version":1,"name":")" + prefix + R"(","objects":[)" + objects + "]}";
}

// The constructor writes the content files before it builds the AssetDatabase over their folder,
// and the SceneManager comes last because it is handed that database. Each file's stem equals the
// name inside it, so a test can ask for "Level" and then expect a scene called "Level" with roots
// Level0 to Level39.
class Scenes : public WorldTest {
 protected:
  Scenes() {
    std::filesystem::create_directories(dir / "scenes");
    WriteBytes(dir / "scenes/Menu.scene.json", SceneText("Menu", 3));
    WriteBytes(dir / "scenes/Level.scene.json", SceneText("Level", 40));
    // Cut off inside the objects array, so it is found by name like the others but fails when it
    // is parsed.
    WriteBytes(dir / "scenes/Broken.scene.json", "{\"format\": \"vorn.scene\", \"objects\": [");
    // Two roots: the plain Loader0 and Overlay, whose component asks in the file itself to be
    // kept.
    WriteBytes(dir / "scenes/Loader.scene.json",
               SceneText("Loader", 1, R"({"name":"Overlay","components":[{"type":"Vorn.Engine.KeepAcrossLoads"}]})"));
    assets = &world.App().AddSystem<AssetDatabase>(dir.Path());
    manager = &world.App().AddSystem<SceneManager>(world.App(), *assets);
  }

  // Steps until the load is done; the number of frames it took.
  int StepUntilDone(const SceneLoad& load, int limit = 100) {
    // A load that is already done returns 0. One that never finishes returns limit, so a result of
    // 100 means the load hung instead of looping forever.
    int frames = 0;
    while (!load.IsDone() && frames < limit) {
      world.Step();
      ++frames;
    }
    return frames;
  }

  TempDirectory dir;
  AssetDatabase* assets = nullptr;
  SceneManager* manager = nullptr;
};

// The loop checks both sides of the switch in each frame before it is done: the old object is
// still alive and no root of the new scene can be found. The 161 units counted below need about 17
// frames at 10 a frame, comfortably between the 10 asked for and the 100 that would mean a hang.
TEST_F(Scenes, ProgressClimbsOverSeveralFramesAndTheOldSceneGoesOnlyWhenTheNewOneIsIn) {
  Ref<SceneObject> old(&world.Create("Old"));
  manager->SetUnitsPerFrame(10);
  SceneLoad load = manager->LoadScene("Level");
  // Starts with the progress before any step, so the first entry must be exactly 0 and each frame
  // adds one more.
  std::vector<float> seen{load.Progress()};
  while (!load.IsDone()) {
    ASSERT_TRUE(old) << "the running scene must stay until the new one is in";
    EXPECT_EQ(world.App().Find("Level0"), nullptr) << "nothing of the new scene runs before the switch";
    world.Step();
    seen.push_back(load.Progress());
    ASSERT_LT(seen.size(), 100u);
  }
  EXPECT_FALSE(load.Failed());
  EXPECT_FALSE(old) << "the old scene is destroyed once the new one is in";
  // 40 roots and 40 children: 1 parse + 80 objects + 0 components + 80 notified, 10 a frame.
  EXPECT_GT(seen.size(), 10u);
  // Equal neighbours are allowed: progress may stand still for a frame but must not fall.
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
  EXPECT_EQ(seen.front(), 0.0f);
  EXPECT_EQ(seen.back(), 1.0f);
  ASSERT_EQ(world.App().SceneCount(), 1u);
  EXPECT_EQ(world.App().SceneAt(0).Name(), "Level");
  EXPECT_EQ(world.App().SceneAt(0).RootCount(), 40u);
  EXPECT_EQ(manager->CurrentScene(), &world.App().SceneAt(0));
}

TEST_F(Scenes, LoadingReplacesEveryLoadedScene) {
  world.App().CreateScene("Extra").CreateObject("InExtra");
  ASSERT_NE(manager->LoadSceneNow("Menu"), nullptr);
  SceneLoad load = manager->LoadScene("Level");
  StepUntilDone(load);
  ASSERT_EQ(world.App().SceneCount(), 1u);
  EXPECT_EQ(world.App().Find("Menu0"), nullptr);
  EXPECT_EQ(world.App().Find("InExtra"), nullptr);
  // Level39 is the last of the 40 roots, so finding it shows the file was read to its end.
  EXPECT_NE(world.App().Find("Level39"), nullptr);
}

// Keeping an object takes it out of its parent, so its local position has to be rewritten for it
// to stay in place: parent (1, 2, 3) plus local (0, 1, 0) gives world (1, 3, 3). Two loads follow,
// because the object must survive being in the kept scene already as well as the move into it.
TEST_F(Scenes, KeptObjectsSurviveLoadsWithTheirChildrenAndWorldPose) {
  SceneObject& parent = world.Create("Parent");
  parent.GetTransform().SetPosition({1, 2, 3});
  SceneObject& music = parent.CreateChild("Music");
  music.CreateChild("Speaker");
  music.GetTransform().SetLocalPosition({0, 1, 0});
  ASSERT_TRUE(manager->KeepAcrossLoads(music));
  EXPECT_EQ(music.Parent(), nullptr);
  EXPECT_EQ(music.GetTransform().Position(), Engine::Vec3(1, 3, 3));
  Ref<SceneObject> kept(&music);
  StepUntilDone(manager->LoadScene("Menu"));
  StepUntilDone(manager->LoadScene("Level"));
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->ChildCount(), 1u);
  EXPECT_EQ(kept->GetScene()->Name(), SceneManager::KeptSceneName);
  // The parent was never marked, so it goes with its scene although its former child stays.
  EXPECT_EQ(world.App().Find("Parent"), nullptr);
  // Level and the scene that holds kept objects.
  EXPECT_EQ(world.App().SceneCount(), 2u);
}

TEST_F(Scenes, AnObjectMarkedInItsFileIsKept) {
  StepUntilDone(manager->LoadScene("Loader"));
  // The second load is the real check: it clears away Loader0, which came from the same file, and
  // must leave Overlay.
  StepUntilDone(manager->LoadScene("Menu"));
  SceneObject* overlay = world.App().Find("Overlay");
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->GetScene()->Name(), SceneManager::KeptSceneName);
  EXPECT_EQ(world.App().Find("Loader0"), nullptr);
}

TEST_F(Scenes, AnUnknownNameIsReportedAndTheRunningSceneStays) {
  Ref<SceneObject> running(&world.Create("Running"));
  SceneLoad load = manager->LoadScene("Levle");
  // The name is looked up in the request itself, so the load is done and failed before any frame
  // runs.
  EXPECT_TRUE(load.IsDone());
  EXPECT_TRUE(load.Failed());
  EXPECT_TRUE(world.LogLines().Contains("Scene 'Levle' was not loaded: no scene is named 'Levle'"));
  // A few frames pass to show that the refused request left nothing queued that would switch
  // scenes later.
  world.Step(3);
  EXPECT_TRUE(running);
  EXPECT_FALSE(manager->IsLoading());
  EXPECT_EQ(manager->LoadSceneNow("Nope"), nullptr);
  EXPECT_TRUE(running);
}

TEST_F(Scenes, AFileThatIsNotASceneFailsInItsFirstFrameAndTheRunningSceneStays) {
  Ref<SceneObject> running(&world.Create("Running"));
  SceneLoad load = manager->LoadScene("Broken");
  // Unlike an unknown name, this one is found, so the request is accepted and the failure appears
  // only when the first frame parses the text.
  EXPECT_FALSE(load.IsDone());
  EXPECT_EQ(StepUntilDone(load), 1);
  EXPECT_TRUE(load.Failed());
  EXPECT_TRUE(world.LogLines().Contains("Broken.scene.json: $:"));
  EXPECT_TRUE(running);
  // The next request is served.
  EXPECT_FALSE(StepUntilDone(manager->LoadScene("Menu")) >= 100);
  EXPECT_NE(world.App().Find("Menu2"), nullptr);
}

// Only the second load is waited for. That the first is done by then, and did not fail, shows it
// was run in its turn and not dropped in favour of the newer request.
TEST_F(Scenes, RequestsRunOneAfterTheOtherAndTheLastOneStays) {
  SceneLoad first = manager->LoadScene("Level");
  SceneLoad second = manager->LoadScene("Menu");
  StepUntilDone(second);
  EXPECT_TRUE(first.IsDone());
  EXPECT_FALSE(first.Failed());
  EXPECT_FALSE(second.Failed());
  ASSERT_EQ(world.App().SceneCount(), 1u);
  EXPECT_EQ(world.App().SceneAt(0).Name(), "Menu");
}

TEST_F(Scenes, AnObjectOutsideAnySceneCannotBeKept) {
  // Built directly, not through a scene, so there is no scene to move it from.
  SceneObject inert("Inert");
  EXPECT_FALSE(manager->KeepAcrossLoads(inert));
  EXPECT_TRUE(world.LogLines().Contains("Cannot keep 'Inert' across scene loads"));
}

}  // namespace
}  // namespace Vorn::Testing
