// Graphs in scene and template files and in copies: entities keep their actions and
// node components their interface fields through the stored form, and a loaded or copied
// entity is wired before any component is enabled.

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "core/base/CoreEntity.h"
#include "core/base/Extensions.h"
#include "core/components/AudioComponent.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/Audio.h"
#include "engine/runtime/Scene.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneFile.h"
#include "support/StoredNodes.h"

namespace Vorn::Testing::Stored {
namespace {

using Core::Base::CoreEntity;
using Engine::SceneFile;
using Engine::SceneObject;
using Engine::Json::Value;

// Fixture for storing, loading and copying one small graph. Its constructor registers the node
// types and empties the static Recorder log, which otherwise would still hold events from an
// earlier test. Tests take the inert graph from MakeHierarchy, pass it through SceneFile or
// Instantiate, and read the actions of the result back through ActionOf.
class SceneEntities : public WorldTest {
 protected:
  SceneEntities() {
    Register();
    Recorder::Events().clear();
  }

  // A root whose entity holds two connected actions, with a Linker whose interface field
  // points at the root's AxisSource, and an active child with a recorder of its own.
  static std::unique_ptr<SceneObject> MakeHierarchy() {
    auto root = World::Inert("Root");
    // The order of the AddComponent calls matters: the entity is written as components[0] and the
    // Linker as components[1], and the tests below read them by those indexes.
    auto& entity = root->AddComponent<CoreEntity>();
    auto first = std::make_shared<StepAction>();
    auto second = std::make_shared<StepAction>();
    Core::Base::CoreNodeExtensions::RefreshPortsParent(*first);
    Core::Base::CoreNodeExtensions::RefreshPortsParent(*second);
    first->OnExecuted.Connect(second->Execute);
    first->count = 11;
    // The position in this list is the index that ActionOf takes: 0 is the action that fires the
    // connection, 1 the one that it runs.
    entity.Actions() = {first, second};
    auto& linker = root->AddComponent<Linker>();
    linker.inputObject.Reset(&root->AddComponent<AxisSource>());
    root->AddComponent<Recorder>().label = "root";
    root->CreateChild("Child").AddComponent<Recorder>().label = "child";
    return root;
  }

  // Needs an object with a CoreEntity. A missing index throws from at(), and an action of another
  // type throws std::bad_cast, so a wrongly rebuilt graph fails the test instead of being read as
  // a StepAction.
  static StepAction& ActionOf(SceneObject& object, std::size_t index) {
    return dynamic_cast<StepAction&>(*object.GetComponent<CoreEntity>()->Actions().at(index));
  }
};

TEST_F(SceneEntities, ARoundTripKeepsActionsByFullTypeNameAndInterfaceFieldsThroughTheTables) {
  Engine::Scene& source = world.App().CreateScene("Source");
  source.Add(MakeHierarchy());
  const std::string text = SceneFile::WriteScene(source);
  const Value file = Engine::Json::Parse(text);
  const Value& components = file["objects"][0]["components"];
  EXPECT_EQ(components[0]["fields"]["_serializedActions"][0]["NodeTypeName"], "Vorn.Tests.Stored.StepAction");
  ASSERT_EQ(components[1]["type"], "Vorn.Tests.Stored.Linker");
  EXPECT_FALSE(components[1]["fields"].contains("input")) << "interface values live in the tables";

  Engine::LoadedObjects loaded = SceneFile::ReadScene(text, "round.scene.json");
  // The streamed text is evaluated only when the expectation fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(loaded.issues.empty()) << loaded.issues.front().Text();
  ASSERT_EQ(loaded.roots.size(), 1u);
  SceneObject& root = *loaded.roots[0];
  auto* entity = root.GetComponent<CoreEntity>();
  ASSERT_NE(entity, nullptr);
  ASSERT_EQ(entity->Actions().size(), 2u) << "after-load already rebuilt the actions";
  EXPECT_EQ(ActionOf(root, 0).count, 11);
  // The cast turns the component into its IAxis part, so that the comparison is made on the
  // interface pointer.
  EXPECT_EQ(root.GetComponent<Linker>()->inputObject.Get(), static_cast<IAxis*>(root.GetComponent<AxisSource>()))
      << "through the interface table";
  EXPECT_FALSE(entity->IsWired()) << "an inert object is wired when it comes alive";
}

TEST_F(SceneEntities, WritingSendsBeforeStoreFirstSoEntitiesStoreTheirCurrentActions) {
  auto root = MakeHierarchy();
  // Changes the live action from 11 to 42 after it was set up. Finding 42 in the output shows that
  // the stored text is made at the time of writing.
  ActionOf(*root, 0).count = 42;
  const Value objects = SceneFile::WriteObjects({root.get()});
  // SerializedData is a string that itself holds JSON, so it has to be parsed a second time before
  // count can be read.
  const std::string stored = objects[0]["components"][0]["fields"]["_serializedActions"][0]["SerializedData"];
  EXPECT_EQ(Engine::Json::Parse(stored)["count"], 42);
}

TEST_F(SceneEntities, LoadingWiresEveryEntityBeforeAnyEnableAndInjectsAtWiring) {
  auto& scene = world.App().CreateScene("Source");
  scene.Add(MakeHierarchy());
  const std::string text = SceneFile::WriteScene(scene);
  // Drops whatever building and adding the source scene recorded, so that the comparison sees just
  // the events of the load.
  Recorder::Events().clear();
  Engine::Scene& loaded = SceneFile::LoadScene(world.App(), text, "order.scene.json");
  // The phases run across the whole hierarchy, root before child in both: after-load for the two
  // objects, then created, then enabled. An enable between the two created events would break the
  // rule under test.
  const std::vector<std::string> expected = {"after-load root", "after-load child",     "created root",
                                             "created child",   "enabled root (wired)", "enabled child (not wired)"};
  EXPECT_EQ(Recorder::Events(), expected) << "the child has no entity";
  SceneObject& root = loaded.Root(0);
  ASSERT_TRUE(root.GetComponent<CoreEntity>()->IsWired());
  EXPECT_EQ(ActionOf(root, 0).target.Get(), &root.GetTransform()) << "injected at wiring";
  // Invoking the first action fires its OnExecuted, which must reach the second action through the
  // connection read from the file.
  ActionOf(root, 0).Execute.Invoke();
  EXPECT_EQ(ActionOf(root, 1).runs, 1) << "the stored connection is bound";
}

TEST_F(SceneEntities, ACopyGetsFreshActionsFromTheCurrentStoredFieldsWithoutListenersAndIsWiredWhenCreated) {
  SceneObject& original = world.Spawn(MakeHierarchy());
  auto& first = ActionOf(original, 0);
  first.count = 42;  // changed after load: the copy must see it
  // Unlike count, working is run-time state: the copy must start at 0 while the original holds 5.
  first.working = 5;
  int extra = 0;
  // A listener added in code is not part of the stored form. If it were carried over, the copy's
  // ListenerCount would be 2 and extra would rise when the copy runs.
  first.OnExecuted.AddListener(Engine::Callback::From([&extra] { ++extra; }));

  SceneObject& copy = Engine::Instantiate(original, world.GetScene(), {10, 0, 0}, Engine::Quat(1, 0, 0, 0));
  ASSERT_TRUE(copy.GetComponent<CoreEntity>()->IsWired());
  auto& copyFirst = ActionOf(copy, 0);
  EXPECT_NE(&copyFirst, &first);
  EXPECT_EQ(copyFirst.NodeID(), first.NodeID());
  EXPECT_EQ(copyFirst.count, 42);
  EXPECT_EQ(copyFirst.working, 0);
  EXPECT_EQ(copyFirst.OnExecuted.ListenerCount(), 1u) << "only its own stored connection";
  EXPECT_EQ(copyFirst.target.Get(), &copy.GetTransform());
  EXPECT_EQ(copy.GetTransform().Position(), Engine::Vec3(10, 0, 0));
  EXPECT_EQ(copy.GetComponent<Linker>()->inputObject.Get(), static_cast<IAxis*>(copy.GetComponent<AxisSource>()))
      << "an interface field inside the copy points at the copy's part";
  // Runs the copy's graph alone. The copy's second action must count one run while the original's
  // stays at 0, which shows that the copied connection does not lead back to the original.
  copyFirst.Execute.Invoke();
  EXPECT_EQ(ActionOf(copy, 1).runs, 1);
  EXPECT_EQ(extra, 0);
  EXPECT_EQ(ActionOf(original, 1).runs, 0);
}

TEST_F(SceneEntities, AnInactiveTemplateCopyWiresItsEntityWhenActivated) {
  Engine::AssetDatabase assets;
  auto inert = MakeHierarchy();
  // The template is stored inactive, so its copy comes into the scene inactive too and its entity
  // stays unwired until SetActive(true).
  inert->SetActive(false);
  auto* templateRoot = assets.LoadTemplate("Hero", SceneFile::WriteTemplate(*inert), "Hero.template.json");
  ASSERT_NE(templateRoot, nullptr);
  SceneObject& copy = Engine::Instantiate(*templateRoot, world.GetScene());
  EXPECT_FALSE(copy.GetComponent<CoreEntity>()->IsWired());
  copy.SetActive(true);
  EXPECT_TRUE(copy.GetComponent<CoreEntity>()->IsWired());
  // The child's enable must be the last event. The root's is searched for anywhere in the log, and
  // its "(wired)" text proves that wiring came before the enable.
  EXPECT_EQ(Recorder::Events().back(), "enabled child (not wired)");
  EXPECT_NE(std::find(Recorder::Events().begin(), Recorder::Events().end(), "enabled root (wired)"),
            Recorder::Events().end());
}

TEST_F(SceneEntities, TheExampleTemplateInContentLoadsWithItsAssetAndLocalReference) {
  // getenv gives null when the variable is not set. The content folder is then looked up under the
  // working directory, so the test must be started from the source root in that case.
  const char* source = std::getenv("VORN_SOURCE_DIR");
  Engine::AssetDatabase db(std::filesystem::path(source ? source : ".") / "content");
  Engine::Ref<SceneObject> speaker = db.Template("Speaker");
  ASSERT_TRUE(speaker);
  // The database may report issues for other content files. Those are left out here, and only
  // issues whose file name contains "Speaker" fail the test.
  for (const auto& issue : db.Issues()) EXPECT_EQ(issue.file.find("Speaker"), std::string::npos) << issue.Text();
  auto* audio = speaker->GetComponent<Core::Components::AudioComponent>();
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(audio->AudioSource.Get(), speaker->GetComponent<Engine::AudioSource>());
  ASSERT_TRUE(audio->AudioClip);
  EXPECT_EQ(audio->AudioClip->Name(), "Pop");
}

}  // namespace
}  // namespace Vorn::Testing::Stored
