// Scene and template files, copies through the stored form, and the asset database, with
// engine types only (entities in stored objects are tested with the core layer).

#include <cmath>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/Audio.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Scene.h"
#include "engine/scene/Base64.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/ObjectSerializer.h"
#include "engine/scene/SceneFile.h"
#include "support/StoredTypes.h"

namespace Vorn::Testing::Stored {
namespace {

using Engine::AssetDatabase;
using Engine::LoadError;
using Engine::SceneFile;
using Engine::SceneObject;
using Engine::Json::Value;

// Fixture for stored objects: a test world plus an asset database holding one data asset, "Gold",
// and one template, "Crate". Tests build a hierarchy, write it to text, read it back with the same
// database, and compare the result or the reported issues.
class SceneFiles : public WorldTest {
 protected:
  SceneFiles() {
    Register();
    // The event list is shared by all Recorder components and outlives a test, so entries of an
    // earlier test have to be dropped.
    Recorder::Events().clear();
    auto gold = std::make_unique<Settings>();
    gold->level = 5;
    // Add takes over the asset, leaving the local pointer empty, so the fixture keeps the
    // reference that Add returns. The cast throws if that object were of another type.
    settings = &dynamic_cast<Settings&>(assets.Add("Gold", std::move(gold)));
    crate =
        assets.LoadTemplate("Crate", R"({"format":"vorn.template","root":{"name":"Crate"}})", "Crate.template.json");
  }

  // A root with a Linker that refers to its child's Linker, the child's transform and
  // object, a data asset and a template.
  std::unique_ptr<SceneObject> MakeHierarchy() {
    // The hierarchy starts inert, so it can be written, spawned or added to a scene as each test
    // needs. Its component order matters: a Linker first and an AxisSource second, which puts a
    // component added later at index 2 of the stored list.
    auto root = World::Inert("Root");
    root->SetTag("Player");
    root->SetLayer(3);
    root->GetTransform().SetLocalPosition({1, 2, 3});
    auto& linker = root->AddComponent<Linker>();
    auto& child = root->CreateChild("Child");
    // The child is switched off and its Linker disabled, so both flags differ from the state of a
    // plain new object and a round trip that lost them would be noticed.
    child.SetActive(false);
    auto& childLinker = child.AddComponent<Linker>();
    childLinker.SetEnabled(false);
    childLinker.speed = 4;
    linker.speed = 2.5f;
    // The references can be set only once the child, its Linker and its transform exist. Together
    // they cover a component, a transform, a scene object, a data asset and a template.
    linker.peer.Reset(&childLinker);
    linker.anchor.Reset(&child.GetTransform());
    linker.target.Reset(&child);
    linker.settings.Reset(settings);
    linker.prefab.Reset(crate);
    linker.inputObject.Reset(&root->AddComponent<AxisSource>());
    // Run-time state: the tests expect this 99 to be absent from the stored form and from copies.
    linker.scratch = 99;
    return root;
  }

  // Reading needs the database to turn an asset or template name back into an object.
  Engine::SceneReadOptions Read() {
    Engine::SceneReadOptions o;
    o.assets = &assets;
    return o;
  }
  // Writing needs the same database to find the names of the data asset and the template; without
  // a name, such a target could not be told from an object outside the file.
  Engine::SceneWriteOptions Write() {
    Engine::SceneWriteOptions o;
    o.assets = &assets;
    return o;
  }
  // Wraps a JSON array of objects in a valid scene. The argument must be the complete array with
  // its brackets, since it is inserted as it stands.
  std::string SceneText(const std::string& objects) {
    return R"({"format":"vorn.scene","version":1,"name":"Test","objects":)" + objects + "}";
  }

  // Owns the data asset and the template that the two pointers below refer to, so those stay
  // usable as long as the fixture.
  AssetDatabase assets;
  Settings* settings;
  SceneObject* crate;
};

TEST_F(SceneFiles, ARoundTripKeepsHierarchyTransformFlagsFieldsAndEveryKindOfReference) {
  Engine::Scene& source = world.App().CreateScene("Source");
  source.Add(MakeHierarchy());
  const std::string text = SceneFile::WriteScene(source, Write());
  Engine::LoadedObjects loaded = SceneFile::ReadScene(text, "round.scene.json", Read());
  // The text after the check is evaluated only on failure, so front() is not reached while the
  // list is empty.
  EXPECT_TRUE(loaded.issues.empty()) << loaded.issues.front().Text();
  EXPECT_EQ(loaded.name, "Source");
  ASSERT_EQ(loaded.roots.size(), 1u);
  SceneObject& root = *loaded.roots[0];
  EXPECT_EQ(root.Name(), "Root");
  EXPECT_EQ(root.Tag(), "Player");
  EXPECT_EQ(root.Layer(), 3);
  EXPECT_EQ(root.GetTransform().LocalPosition(), Engine::Vec3(1, 2, 3));
  // ReadScene only builds objects. Bringing them to life is left to LoadScene or to adding them to
  // a running world.
  EXPECT_FALSE(root.IsLive());
  ASSERT_EQ(root.ChildCount(), 1u);
  SceneObject& child = root.Child(0);
  EXPECT_FALSE(child.ActiveSelf());

  auto* linker = root.GetComponent<Linker>();
  auto* childLinker = child.GetComponent<Linker>();
  ASSERT_TRUE(linker && childLinker);
  EXPECT_EQ(linker->speed, 2.5f);
  EXPECT_EQ(linker->scratch, 0) << "run-time state is not stored";
  EXPECT_FALSE(childLinker->IsEnabled());
  // References inside the file must lead to the newly read parts, not to those of the source
  // hierarchy.
  EXPECT_EQ(linker->peer.Get(), childLinker);
  EXPECT_EQ(linker->anchor.Get(), &child.GetTransform());
  EXPECT_EQ(linker->target.Get(), &child);
  // Data assets and templates are shared, not copied, so the very same objects as before are
  // expected.
  EXPECT_EQ(linker->settings.Get(), settings);
  EXPECT_EQ(linker->prefab.Get(), crate);
}

TEST_F(SceneFiles, TheWrittenFormNamesTypesInFullAndReferencesByLocalIdAssetNameAndTemplateName) {
  Engine::Scene& source = world.App().CreateScene("Source");
  source.Add(MakeHierarchy());
  const Value file = Engine::Json::Parse(SceneFile::WriteScene(source, Write()));
  EXPECT_EQ(file["format"], "vorn.scene");
  EXPECT_EQ(file["version"], 1);
  const Value& root = file["objects"][0];
  // The members are gathered in file order and compared as a list, so a change of order fails as
  // well as a missing or extra member.
  std::vector<std::string> members;
  for (const auto& item : root.items()) members.push_back(item.key());
  EXPECT_EQ(members,
            (std::vector<std::string>{"id", "name", "active", "tag", "layer", "transform", "components", "children"}));
  const Value& linker = root["components"][0];
  EXPECT_EQ(linker["type"], "Vorn.Tests.Stored.Linker");
  const Value& child = root["children"][0];
  // The expected reference is built from the id the child itself was given, so the test holds
  // whatever numbers the writer chooses.
  EXPECT_EQ(linker["fields"]["peer"], Value::parse(R"({"ref":)" + child["components"][0]["id"].dump() + "}"));
  // A transform has an id of its own, apart from its scene object's, because references may point
  // at either.
  EXPECT_EQ(linker["fields"]["anchor"], Value::parse(R"({"ref":)" + child["transform"]["id"].dump() + "}"));
  EXPECT_EQ(linker["fields"]["target"], Value::parse(R"({"ref":)" + child["id"].dump() + "}"));
  EXPECT_EQ(linker["fields"]["settings"], Value::parse(R"({"asset":"Gold"})"));
  EXPECT_EQ(linker["fields"]["prefab"], Value::parse(R"({"template":"Crate"})"));
  EXPECT_FALSE(linker["fields"].contains("input")) << "the engine leaves interface fields to the node layer";
  EXPECT_FALSE(linker["fields"].contains("scratch"));
}

TEST_F(SceneFiles, AReferenceOutsideTheFileThatIsNoAssetIsStoredEmptyWithAWarning) {
  auto& outsider = world.Create("Outsider");
  auto& inner = outsider.CreateChild("Inner");
  auto& root = world.Create("Root");
  auto& linker = root.CreateChild("Arm").AddComponent<Linker>();
  linker.target.Reset(&outsider);
  linker.peer.Reset(&inner.AddComponent<Linker>());
  linker.anchor.Reset(&inner.GetTransform());
  // Only Root is handed over, so Outsider counts as outside although it lives in the same world.
  // Writing goes on: each lost reference becomes null and leaves a line in the log.
  const Value objects = SceneFile::WriteObjects({&root}, Write());
  const Value& fields = objects[0]["children"][0]["components"][0]["fields"];
  EXPECT_TRUE(fields["target"].is_null());
  EXPECT_TRUE(fields["peer"].is_null());
  EXPECT_TRUE(fields["anchor"].is_null());
  // Each says which component refers to what, by type and the path of its scene object.
  const std::string by = "The reference of Vorn.Tests.Stored.Linker on 'Root/Arm', field ";
  EXPECT_TRUE(world.LogLines().Contains(by + "'target' to scene object 'Outsider' points outside the stored objects"));
  EXPECT_TRUE(world.LogLines().Contains(by + "'peer' to Vorn.Tests.Stored.Linker on 'Outsider/Inner' points outside"));
  EXPECT_TRUE(world.LogLines().Contains(by + "'anchor' to transform of 'Outsider/Inner' points outside"));
}

TEST_F(SceneFiles, WritingSendsBeforeStoreFirstSoComponentsStoreWhatTheyUpdatedThere) {
  auto root = MakeHierarchy();
  root->AddComponent<Recorder>().label = "r";
  const Value objects = SceneFile::WriteObjects({root.get()});
  // Index 2, because the hierarchy already holds a Linker and an AxisSource. The transform is
  // stored under its own member and does not count.
  const Value& recorder = objects[0]["components"][2];
  ASSERT_EQ(recorder["type"], "Vorn.Tests.Stored.Recorder");
  // The counter is raised in the before-store call, so a stored 1 proves the call came before the
  // fields were read; fields read first would show 0.
  EXPECT_EQ(recorder["fields"]["stores"], 1);
  EXPECT_EQ(Recorder::Events(), (std::vector<std::string>{"before-store r"}));
}

TEST_F(SceneFiles, LoadingSendsAfterLoadToAllThenCreatesBeforeAnyEnable) {
  auto root = MakeHierarchy();
  root->AddComponent<Recorder>().label = "root";
  // MakeHierarchy switches the child off, and an inactive object would get neither its created nor
  // its enabled event.
  root->Child(0).SetActive(true);
  root->Child(0).AddComponent<Recorder>().label = "child";
  auto& scene = world.App().CreateScene("Source");
  scene.Add(std::move(root));
  const std::string text = SceneFile::WriteScene(scene, Write());
  // Building and writing the source already recorded events; only those of the load should remain.
  Recorder::Events().clear();
  Engine::Scene& loaded = SceneFile::LoadScene(world.App(), text, "order.scene.json", Read());
  // The three stages run as whole passes over the hierarchy, root before child in each. A
  // component can thus rely on all others having been loaded before it is created, and created
  // before it is enabled.
  EXPECT_EQ(Recorder::Events(), (std::vector<std::string>{"after-load root", "after-load child", "created root",
                                                          "created child", "enabled root", "enabled child"}));
  EXPECT_TRUE(loaded.Root(0).IsLive());
}

// One broken input with the report it must cause. The path has to match exactly, while the message
// needs only to contain the given text; the first member labels failures.
struct BadEntry {
  const char* what;
  const char* objects;
  const char* path;
  const char* message;
};

// Each row holds a single mistake and must yield exactly one issue, so knock-on reports fail the
// test as much as missing ones. Reading goes on after the mistake, which the object appended to
// every row shows.
TEST_F(SceneFiles, ABadEntryIsReportedWithFileAndJsonPathAndCostsOnlyItself) {
  const BadEntry cases[] = {
      {"unknown type", R"([{"components":[{"type":"Vorn.Tests.Stored.Linkr"}]}])", "$.objects[0].components[0].type",
       "'Vorn.Tests.Stored.Linkr' is not a registered type; did you mean Vorn.Tests.Stored.Linker?"},
      {"not a component", R"([{"components":[{"type":"Vorn.Tests.Stored.Settings"}]}])",
       "$.objects[0].components[0].type", "is not an engine component type"},
      {"transform as a component", R"([{"components":[{"type":"Vorn.Engine.Transform"}]}])",
       "$.objects[0].components[0].type", "the transform is stored under"},
      {"entry not an object", R"([{"components":[7]}])", "$.objects[0].components[0]", "expected a component"},
      {"wrong field type", R"([{"components":[{"type":"Vorn.Tests.Stored.Linker","fields":{"speed":"fast"}}]}])",
       "$.objects[0].components[0].fields.speed", "expected number, found string"},
      {"dangling id", R"([{"components":[{"type":"Vorn.Tests.Stored.Linker","fields":{"peer":{"ref":99}}}]}])",
       "$.objects[0].components[0].fields.peer.ref", "no scene object, transform or component has the id 99"},
      {"wrong target type",
       R"([{"id":5,"name":"Holder","components":[{"type":"Vorn.Tests.Stored.Linker","fields":{"peer":{"ref":5}}}]}])",
       "$.objects[0].components[0].fields.peer",
       "the referenced scene object 'Holder' is not a Vorn.Tests.Stored.Linker"},
      {"wrong target component",
       R"([{"name":"Holder","children":[{"name":"Hand","components":[{"id":6,"type":"Vorn.Tests.Stored.AxisSource"},)"
       R"({"type":"Vorn.Tests.Stored.Linker","fields":{"peer":{"ref":6}}}]}]}])",
       "$.objects[0].children[0].components[1].fields.peer",
       "the referenced Vorn.Tests.Stored.AxisSource on 'Holder/Hand' is not a Vorn.Tests.Stored.Linker"},
      {"missing asset",
       R"([{"components":[{"type":"Vorn.Tests.Stored.Linker","fields":{"settings":{"asset":"Lead"}}}]}])",
       "$.objects[0].components[0].fields.settings.asset", "no data asset named 'Lead'"},
      {"layer", R"([{"layer":40}])", "$.objects[0].layer", "from 0 to 31"},
      {"duplicate id", R"([{"id":1},{"id":1}])", "$.objects[1].id", "used twice"},
      {"zero rotation", R"([{"transform":{"rotation":{"x":0,"y":0,"z":0,"w":0}}}])", "$.objects[0].transform.rotation",
       "non-zero finite length"},
      {"root entry", R"([3])", "$.objects[0]", "expected a scene object"},
  };
  for (const BadEntry& c : cases) {
    // The same file also holds a sound object after the bad one.
    std::string objects = c.objects;
    // Inserts before the closing bracket: [{"layer":40}] becomes that entry, a comma and the
    // "Sound" object in one array. A row must therefore end in ] with nothing after it and hold at
    // least one entry, because the inserted text starts with a comma.
    objects.insert(objects.size() - 1,
                   R"(,{"name":"Sound","components":[{"type":"Vorn.Tests.Stored.Linker","fields":{"speed":3}}]})");
    // Otherwise a line logged for an earlier row with the same path could satisfy the log check
    // below.
    world.LogLines().Clear();
    Engine::LoadedObjects loaded = SceneFile::ReadScene(SceneText(objects), "bad.scene.json", Read());
    ASSERT_EQ(loaded.issues.size(), 1u) << c.what;
    EXPECT_EQ(loaded.issues[0].file, "bad.scene.json") << c.what;
    EXPECT_EQ(loaded.issues[0].path, c.path) << c.what;
    EXPECT_NE(loaded.issues[0].message.find(c.message), std::string::npos)
        << c.what << ": " << loaded.issues[0].message;
    // The problem is both returned in the issue list and logged, with the file name ahead of the
    // path.
    EXPECT_TRUE(world.LogLines().Contains(std::string("bad.scene.json: ") + c.path)) << c.what;
    SceneObject* sound = nullptr;
    // The sound object is found by name because its index varies: some rows have two entries
    // before it, and an entry that is no object yields no root.
    for (auto& root : loaded.roots) {
      if (root->Name() == "Sound") sound = root.get();
    }
    ASSERT_NE(sound, nullptr) << c.what;
    EXPECT_EQ(sound->GetComponent<Linker>()->speed, 3.0f) << c.what;
  }
}

// A NaN in these settings would spread through every frame unnoticed; null (the written
// form of a non-finite float) and numbers beyond any double are refused instead.
TEST_F(SceneFiles, ANullFloatSettingIsRefusedNamingFileAndPathAndKeepsItsValue) {
  const std::pair<const char*, const char*> settings[] = {
      {"Vorn.Engine.Camera", "fieldOfView"},
      {"Vorn.Engine.Camera", "orthographicSize"},
      {"Vorn.Engine.Camera", "nearClipPlane"},
      {"Vorn.Engine.Camera", "farClipPlane"},
      {"Vorn.Engine.AudioSource", "volume"},
      {"Vorn.Engine.AudioSource", "pitch"},
      {"Vorn.Engine.TrailRenderer", "time"},
      {"Vorn.Engine.TrailRenderer", "startWidth"},
      {"Vorn.Engine.TrailRenderer", "endWidth"},
      {"Vorn.Engine.ParticleSystem", "duration"},
      {"Vorn.Engine.Volume", "weight"},
      {"Vorn.Engine.Volume", "priority"},
      {"Vorn.Engine.ParticleSystem", "startLifetime"},
      {"Vorn.Engine.ParticleSystem", "emissionRate"},
      {"Vorn.Engine.TrailRenderer", "minVertexDistance"},
  };
  for (const auto& [type, field] : settings) {
    SCOPED_TRACE(std::string(type) + "." + field);
    const std::string objects = std::string(R"([{"components":[{"type":")") + type + R"(","fields":{")" + field +
                                R"(":null}}]},{"name":"Sound","components":[{"type":")" + type + R"("}]}])";
    Engine::LoadedObjects loaded = SceneFile::ReadScene(SceneText(objects), "bad.scene.json", Read());
    ASSERT_EQ(loaded.issues.size(), 1u);
    EXPECT_EQ(loaded.issues[0].file, "bad.scene.json");
    EXPECT_EQ(loaded.issues[0].path, std::string("$.objects[0].components[0].fields.") + field);
    // "expected a finite number, found null; it keeps 1.0", or the field's range in place
    // of "a finite number".
    EXPECT_EQ(loaded.issues[0].message.rfind("expected a ", 0), 0u) << loaded.issues[0].message;
    EXPECT_NE(loaded.issues[0].message.find(", found null; it keeps "), std::string::npos) << loaded.issues[0].message;
    ASSERT_EQ(loaded.roots.size(), 2u);
    // The refused value leaves the setting as an untouched component of that type has it.
    auto setting = [&](SceneObject& object) { return Engine::Json::Write(*object.Components().at(1))[field]; };
    EXPECT_TRUE(setting(*loaded.roots[0]).is_number());
    EXPECT_EQ(setting(*loaded.roots[0]), setting(*loaded.roots[1]));
  }
  // Finite numbers are taken as they are, and a float of the engine's own that carries no
  // such bound still reads null as NaN, as it is written.
  Engine::LoadedObjects loaded =
      SceneFile::ReadScene(SceneText(R"([{"components":[{"type":"Vorn.Engine.Camera","fields":{"fieldOfView":35.5}},)"
                                     R"({"type":"Vorn.Tests.Stored.Linker","fields":{"speed":null}}]}])"),
                           "good.scene.json", Read());
  EXPECT_TRUE(loaded.issues.empty());
  EXPECT_EQ(loaded.roots[0]->GetComponent<Engine::Camera>()->fieldOfView, 35.5f);
  EXPECT_TRUE(std::isnan(loaded.roots[0]->GetComponent<Linker>()->speed));
}

// Faults of the file as a whole throw LoadError instead of filling the issue list, since there is
// no sound part to keep. A path of $ stands for the whole document, for text that does not parse
// and for a top level that is not an object.
TEST_F(SceneFiles, AFileThatIsNoSceneIsRefusedWholeNamingFileAndPath) {
  const std::pair<std::string, std::string> cases[] = {
      {"{not json", "$"},
      {"[]", "$"},
      {R"({"format":"vorn.template","objects":[]})", "$.format"},
      {R"({"format":"vorn.scene","version":2,"objects":[]})", "$.version"},
      {R"({"format":"vorn.scene"})", "$.objects"},
  };
  for (const auto& [text, path] : cases) {
    try {
      SceneFile::ReadScene(text, "x.scene.json", Read());
      // Reached only when the read did not throw.
      ADD_FAILURE() << text;
    } catch (const LoadError& e) {
      EXPECT_EQ(e.Issue().file, "x.scene.json");
      EXPECT_EQ(e.Issue().path, path) << text;
    }
  }
  Engine::SceneReadOptions tight = Read();
  // The text below opens nine levels of brackets, counting the scene's own object and its objects
  // array, one more than allowed.
  tight.limits.maxDepth = 8;
  EXPECT_THROW(SceneFile::ReadScene(SceneText(R"([{"children":[{"children":[{"children":[{}]}]}]}])"), "deep", tight),
               LoadError);
}

// Whatever the engine writes, it reads back: a large scene is no exception.
TEST_F(SceneFiles, AWrittenSceneOfFortyThousandObjectsReadsBackWhole) {
  // 40 groups of 1 + 999 objects, each group leader with a component.
  Engine::Scene& source = world.App().CreateScene("Crowd");
  for (int group = 0; group < 40; ++group) {
    auto leader = World::Inert("Group " + std::to_string(group));
    leader->AddComponent<Linker>().speed = static_cast<float>(group);
    for (int i = 0; i < 999; ++i) leader->CreateChild("Member " + std::to_string(i));
    source.Add(std::move(leader));
  }
  const std::string text = SceneFile::WriteScene(source, Write());
  Engine::LoadedObjects loaded = SceneFile::ReadScene(text, "crowd.scene.json", Read());
  EXPECT_TRUE(loaded.issues.empty()) << loaded.issues.front().Text();
  ASSERT_EQ(loaded.roots.size(), 40u);
  std::size_t objects = 0;
  for (const auto& root : loaded.roots) objects += root->Hierarchy().size();
  EXPECT_EQ(objects, 40000u);
  EXPECT_EQ(loaded.roots.back()->Child(998).Name(), "Member 998");
  EXPECT_EQ(loaded.roots.back()->GetComponent<Linker>()->speed, 39.0f);
  // The asset database reads scene files under the same limits.
  AssetDatabase database;
  EXPECT_EQ(database.limits.maxBytes, Engine::SceneReadOptions().limits.maxBytes);
  EXPECT_EQ(database.limits.maxElements, Engine::SceneReadOptions().limits.maxElements);
}

// What could not be read back is not written: writing refuses it, naming the limit.
TEST_F(SceneFiles, WritingRefusesATextThatItsReadingLimitsWouldRefuse) {
  Engine::Scene& source = world.App().CreateScene("Tall");
  SceneObject* level = &source.Add(World::Inert("Level 0"));
  for (int i = 1; i < 8; ++i) level = &level->CreateChild("Level " + std::to_string(i));
  level->AddComponent<Linker>();
  const std::string fits = SceneFile::WriteScene(source, Write());
  const std::size_t smaller = std::min(fits.size(), SceneFile::WriteTemplate(*source.Roots().front(), Write()).size());

  struct Case {
    const char* what;
    Engine::Json::Limits limits;
    const char* error;
  };
  const Engine::Json::Limits open;
  const Case cases[] = {
      {"size", {smaller - 1, open.maxDepth, open.maxStringLength, open.maxElements}, "bytes"},
      {"nesting", {open.maxBytes, 12, open.maxStringLength, open.maxElements}, "nesting deeper than 12"},
      {"values", {open.maxBytes, open.maxDepth, open.maxStringLength, 40}, "more than 40 values"},
      {"string length", {open.maxBytes, open.maxDepth, 6, open.maxElements}, "a string longer than 6 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The same limits on both sides: the reader refuses this text ...
    Engine::SceneReadOptions read = Read();
    read.limits = c.limits;
    EXPECT_THROW(SceneFile::ReadScene(fits, "tall.scene.json", read), LoadError);
    // ... so the writer does not make it.
    Engine::SceneWriteOptions write = Write();
    write.limits = c.limits;
    try {
      SceneFile::WriteScene(source, write);
      ADD_FAILURE() << "written";
    } catch (const Engine::Json::JsonError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("scene 'Tall'"), std::string::npos) << message;
      EXPECT_NE(message.find(c.error), std::string::npos) << message;
      EXPECT_NE(message.find("not written"), std::string::npos) << message;
    }
    try {
      SceneFile::WriteTemplate(*source.Roots().front(), write);
      ADD_FAILURE() << "written";
    } catch (const Engine::Json::JsonError& e) {
      EXPECT_NE(std::string(e.what()).find("template of 'Level 0'"), std::string::npos) << e.what();
    }
  }
  // Data asset files are held to the limits their database reads with.
  assets.limits.maxElements = 3;
  try {
    assets.WriteAsset(*settings);
    ADD_FAILURE() << "written";
  } catch (const Engine::Json::JsonError& e) {
    EXPECT_NE(std::string(e.what()).find("is not written: reading it back would fail (more than 3 values)"),
              std::string::npos)
        << e.what();
  }
}

// --- copies --------------------------------------------------------------------------

TEST_F(SceneFiles, ACopyPointsAtItsOwnPartsInsideAndKeepsTargetsOutside) {
  auto& outsider = world.Create("Outsider");
  SceneObject& original = world.Spawn(MakeHierarchy());
  auto* linker = original.GetComponent<Linker>();
  // Redirected from the child to an object outside the hierarchy, so that one copy shows both
  // cases.
  linker->target.Reset(&outsider);
  SceneObject& copy = Engine::Instantiate(original, world.GetScene());
  EXPECT_NE(&copy, &original);
  EXPECT_TRUE(copy.IsLive());
  auto* copyLinker = copy.GetComponent<Linker>();
  EXPECT_EQ(copyLinker->peer.Get(), copy.Child(0).GetComponent<Linker>());
  EXPECT_EQ(copyLinker->anchor.Get(), &copy.Child(0).GetTransform());
  // A copy may keep a live outside target. Writing to a file differs here: it stores such a
  // reference as null with a warning.
  EXPECT_EQ(copyLinker->target.Get(), &outsider);
  EXPECT_EQ(copyLinker->settings.Get(), settings);
  EXPECT_EQ(copyLinker->prefab.Get(), crate);
  // The original's 99 is not part of the stored form that a copy goes through, so the copy starts
  // at 0.
  EXPECT_EQ(copyLinker->scratch, 0);
  EXPECT_EQ(linker->peer.Get(), original.Child(0).GetComponent<Linker>()) << "the original is unchanged";
}

TEST_F(SceneFiles, ATemplateCopyUnderAParentKeepsItsLocalPoseAndAnInactiveOneWaitsForActivation) {
  auto& parent = world.Create("Parent");
  parent.GetTransform().SetLocalPosition({0, 5, 0});
  auto inert = MakeHierarchy();
  inert->AddComponent<Recorder>().label = "hero";
  inert->SetActive(false);
  // The template takes the full way through text, so the switched-off root must survive writing
  // and reading before it is copied.
  auto* templateRoot = assets.LoadTemplate("Hero", SceneFile::WriteTemplate(*inert, Write()), "Hero.template.json");
  ASSERT_NE(templateRoot, nullptr);
  EXPECT_FALSE(templateRoot->IsLive());
  SceneObject& copy = Engine::Instantiate(*templateRoot, world.GetScene(), &parent);
  EXPECT_EQ(copy.Parent(), &parent);
  // The template's position is read as local to the new parent. With the parent at {0, 5, 0}, the
  // copy stands at {1, 7, 3} in the world.
  EXPECT_EQ(copy.GetTransform().LocalPosition(), Engine::Vec3(1, 2, 3));
  // Writing the template already recorded an event. After clearing, a whole step must add none.
  Recorder::Events().clear();
  world.Step();
  EXPECT_TRUE(Recorder::Events().empty()) << "an inactive copy is not created";
  copy.SetActive(true);
  // Both events come from within SetActive, as no step runs in between.
  EXPECT_EQ(Recorder::Events(), (std::vector<std::string>{"created hero", "enabled hero"}));
}

// --- the asset database --------------------------------------------------------------

class AssetFiles : public SceneFiles {
 protected:
  // Gives each test a directory of its own under the system's temporary one. The test name in the
  // path keeps tests that run at the same time apart, and anything left by an earlier run that did
  // not finish is removed first.
  AssetFiles() {
    root = std::filesystem::temp_directory_path() /
           ("vorn-assets-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "data" / "more");
  }
  ~AssetFiles() override { std::filesystem::remove_all(root); }
  // The temporary stream closes at the end of the statement, so the text is on disk before a
  // database looks for it. The stream does not create directories: a file can go only into the
  // root, data or data/more.
  void Put(const std::string& relative, const std::string& text) { std::ofstream(root / relative) << text; }
  std::filesystem::path root;
};

TEST_F(AssetFiles, LoadsEachAssetOnceByNameWithItsFieldsAndReferencesToOtherAssetsAndTemplates) {
  // Gold and Silver refer to each other on purpose, so loading either one meets the other before
  // it is finished.
  Put("data/Gold.asset.json", R"({"format":"vorn.asset","version":1,"type":"Vorn.Tests.Stored.Settings",
      "fields":{"level":4,"title":"Gold","next":{"asset":"Silver"},"prefab":{"template":"Box"}}})");
  Put("data/more/Silver.asset.json",
      R"({"format":"vorn.asset","type":"Vorn.Tests.Stored.Settings","fields":{"next":{"asset":"Gold"}}})");
  Put("Box.template.json",
      R"({"format":"vorn.template","root":{"name":"Box","components":[{"type":"Vorn.Tests.Stored.Linker"}]}})");
  // Made after the files are in place, because the database looks through the directory when it is
  // constructed.
  AssetDatabase db(root);
  Engine::Ref<Settings> gold = db.Get<Settings>("Gold");
  ASSERT_TRUE(gold);
  EXPECT_EQ(gold->level, 4);
  EXPECT_EQ(gold->Name(), "Gold");
  EXPECT_EQ(gold.Get(), db.Get<Settings>("Gold").Get()) << "one shared object per asset";
  ASSERT_TRUE(gold->next);
  // Following the loop from Gold through Silver leads back to the same object, so the cycle was
  // closed and not loaded again.
  EXPECT_EQ(gold->next->next.Get(), gold.Get());
  ASSERT_TRUE(gold->prefab);
  EXPECT_EQ(gold->prefab->Name(), "Box");
  EXPECT_FALSE(gold->prefab->IsLive());
  EXPECT_EQ(db.AssetNameOf(gold.Get()), "Gold");
  EXPECT_TRUE(db.Issues().empty()) << db.Issues().front().Text();

  // Written back, the asset reads the same.
  const Value written = Engine::Json::Parse(db.WriteAsset(*gold));
  // References are written by name, so the other asset's contents are not repeated in this file.
  EXPECT_EQ(written["fields"]["next"], Value::parse(R"({"asset":"Silver"})"));
  EXPECT_EQ(written["fields"]["prefab"], Value::parse(R"({"template":"Box"})"));
}

TEST_F(AssetFiles, ProblemsNameFileAndPathAndABadFieldLosesOnlyItself) {
  Put("Broken.asset.json", R"({"format":"vorn.asset","type":"Vorn.Tests.Stored.Setings"})");
  Put("Partial.asset.json",
      R"({"format":"vorn.asset","type":"Vorn.Tests.Stored.Settings","fields":{"level":"high","title":"kept"}})");
  Put("Camera.asset.json", R"({"format":"vorn.asset","type":"Vorn.Engine.Camera"})");
  Put("Loop.template.json",
      R"({"format":"vorn.template","root":{"components":[{"type":"Vorn.Tests.Stored.Linker","fields":{"prefab":{"template":"Loop"}}}]}})");
  // The same name in another directory: assets are asked for by name alone, so names must be
  // unique across the whole tree.
  Put("data/Partial.asset.json", "{}");
  AssetDatabase db(root);
  // Only the clash of names is known at this point. The other faulty files cause no issue until
  // their asset is asked for.
  ASSERT_EQ(db.Issues().size(), 1u);
  EXPECT_NE(db.Issues()[0].message.find("another data asset is named 'Partial'"), std::string::npos);
  // Cleared between the groups, so that index 0 below refers to the request just made.
  db.ClearIssues();

  EXPECT_FALSE(db.Get<Settings>("Broken"));
  // The failed load is remembered: the second request answers the same without reading and
  // reporting again.
  EXPECT_FALSE(db.Get<Settings>("Broken")) << "asked twice, reported once";
  ASSERT_EQ(db.Issues().size(), 1u);
  EXPECT_EQ(db.Issues()[0].path, "$.type");
  EXPECT_NE(db.Issues()[0].file.find("Broken.asset.json"), std::string::npos);
  EXPECT_NE(db.Issues()[0].message.find("did you mean Vorn.Tests.Stored.Settings?"), std::string::npos);

  db.ClearIssues();
  auto partial = db.Get<Settings>("Partial");
  ASSERT_TRUE(partial);
  EXPECT_EQ(partial->title, "kept");
  // The refused text leaves the level at 1, the value an untouched Settings has, while the title
  // beside it is taken.
  EXPECT_EQ(partial->level, 1);
  ASSERT_EQ(db.Issues().size(), 1u);
  EXPECT_EQ(db.Issues()[0].path, "$.fields.level");

  db.ClearIssues();
  EXPECT_FALSE(db.FindAsset("Camera"));
  EXPECT_NE(db.Issues()[0].message.find("is an engine component"), std::string::npos);
  EXPECT_FALSE(db.Get<Settings>("Nothing"));
  // The asset exists but has another type, so the answer is an empty reference and not an
  // exception.
  EXPECT_FALSE(db.Get<Linker>("Partial")) << "not a Linker";

  db.ClearIssues();
  Engine::Ref<SceneObject> loop = db.Template("Loop");
  ASSERT_TRUE(loop) << "a template that names itself loads, without that reference";
  // Only the self-reference is dropped. The template and its Linker stay usable, and the issue
  // gives the path of that one field.
  EXPECT_FALSE(loop->GetComponent<Linker>()->prefab);
  ASSERT_FALSE(db.Issues().empty());
  EXPECT_NE(db.Issues()[0].message.find("refers to itself"), std::string::npos);
  EXPECT_EQ(db.Issues()[0].path, "$.root.components[0].fields.prefab.template");
}

TEST_F(AssetFiles, LoadsAScenesByNameAndBringsItToLife) {
  Put("Gold.asset.json", R"({"format":"vorn.asset","type":"Vorn.Tests.Stored.Settings","fields":{"level":9}})");
  Put("Board.scene.json", R"({"format":"vorn.scene","name":"Board","objects":[{"name":"Slot","components":[
      {"type":"Vorn.Tests.Stored.Linker","fields":{"settings":{"asset":"Gold"}}},{"type":"Vorn.Tests.Stored.Recorder","fields":{"label":"slot"}}]}]})");
  // The database is added to the app as a system, so that the app can hand it out later, and it
  // must come after the files it looks for.
  AssetDatabase& db = world.App().AddSystem<AssetDatabase>(root);
  Engine::Scene* scene = db.LoadScene(world.App(), "Board");
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->Name(), "Board");
  SceneObject* slot = scene->Find("Slot");
  ASSERT_NE(slot, nullptr);
  // The scene names the asset only. Reading the scene has the database load Gold on the way, so
  // its level is there at once.
  EXPECT_EQ(slot->GetComponent<Linker>()->settings->level, 9);
  EXPECT_EQ(Recorder::Events().back(), "enabled slot");
  EXPECT_EQ(world.App().GetSystem<AssetDatabase>(), &db);
  // An unknown scene name gives null, unlike scene text that cannot be read, which throws.
  EXPECT_EQ(db.LoadScene(world.App(), "Nowhere"), nullptr);
}

// An encoded value that decoding would refuse would be lost at the next load: it is not made.
TEST_F(SceneFiles, AnEncodedValueIsMadeOnlyWhenItsDecodingLimitsTakeIt) {
  FixedAxis axis;
  axis.value = 2;
  const auto instance = Engine::Json::InstanceOf(axis);
  Engine::ObjectSerializer open;
  // Made under the normal limits, so the bytes themselves are in order and any refusal comes from
  // the reader's tighter limit.
  const std::vector<std::uint8_t> bytes = open.Serialize(instance);
  Engine::ObjectSerializer tight;
  tight.limits.maxElements = 3;  // the form has four values: itself, type, fields, value
  EXPECT_THROW(tight.Deserialize(bytes), Engine::Json::JsonError);
  try {
    // The same limit on the writing side: the object is refused before any bytes exist, so nothing
    // is stored that this serializer could not read.
    tight.Serialize(instance);
    ADD_FAILURE() << "encoded";
  } catch (const Engine::Json::JsonError& e) {
    EXPECT_NE(std::string(e.what()).find("not stored: reading it back would fail (more than 3 values)"),
              std::string::npos)
        << e.what();
  }
  // The cast is unchecked and relies on the bytes having been made from a FixedAxis.
  EXPECT_EQ(static_cast<const FixedAxis*>(open.Deserialize(bytes).Object())->value, 2.0f);
}

TEST(Base64, EncodesAndDecodesEveryPaddingAndRefusesMalformedText) {
  // Lengths 0 to 4 cover the remainders of a division by 3: one byte left over needs two padding
  // signs, two bytes need one, and a full group none.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}};
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(Engine::Base64::Encode(plain), encoded);
    auto back = Engine::Base64::Decode(encoded);
    // Even the empty text must decode to a present result of zero bytes, since an absent result
    // means refusal.
    ASSERT_TRUE(back);
    EXPECT_EQ(std::string(back->begin(), back->end()), plain);
  }
  // In order: a length that is no multiple of 4, a single digit whose 6 bits cannot fill a byte,
  // padding before the end, a sign outside the alphabet, and padding at the start.
  for (const char* bad : {"Zg=", "Z===", "Zg==Zg==", "Zm9v!A==", "=Zm9"})
    EXPECT_FALSE(Engine::Base64::Decode(bad)) << bad;
}

}  // namespace
}  // namespace Vorn::Testing::Stored
