// Template instances and variants in scene files: what an instance with overrides turns
// into, references into instances, Euler rotations and short type names, and every bad
// override reported where it was written while the rest of the file loads.

#include <functional>
#include <mutex>
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Math.h"
#include "engine/scene/Expansion.h"
#include "engine/scene/SceneFile.h"
#include "engine/storage/TempDirectory.h"
#include "support/StoredTypes.h"

namespace Vorn::Testing::Stored {
namespace {

using Engine::AssetDatabase;
using Engine::LoadedObjects;
using Engine::LoadIssue;
using Engine::SceneFile;
using Engine::SceneObject;

// Two component types whose short names are the same.
namespace A {
// The twins have no behaviour of their own. Their registered names differ in the part before the
// last dot, so the short name TwinPart fits both, and a scene that uses it has to be told to write
// a full name.
class TwinPart final : public Engine::Component {
 public:
  static void Reflect(Engine::Reflection::TypeBuilder<TwinPart>& t) {
    t.Name("Vorn.Tests.A.TwinPart").Base<Engine::Component>();
  }
};
}  // namespace A
namespace B {
class TwinPart final : public Engine::Component {
 public:
  static void Reflect(Engine::Reflection::TypeBuilder<TwinPart>& t) {
    t.Name("Vorn.Tests.B.TwinPart").Base<Engine::Component>();
  }
};
}  // namespace B

// A slot: a root Linker that refers to its child's Linker and to its own transform, and a
// child "Tile" with a Linker and a renderer holding one material.
const char* const Slot = R"({"format": "vorn.template", "version": 1, "root": {
  "id": 1, "name": "Slot", "transform": {"id": 2},
  "components": [{"id": 3, "type": "Linker", "fields": {"speed": 1, "peer": {"ref": 6}, "anchor": {"ref": 2}}}],
  "children": [{"id": 5, "name": "Tile", "components": [
    {"id": 6, "type": "Linker", "fields": {"speed": 2}},
    {"type": "MeshRenderer", "fields": {"sharedMaterials": [null]}}]}]}})";

class Instances : public WorldTest {
 protected:
  // Runs for each test, so each one starts with a database that holds Slot and nothing else. The
  // registry is global and outlives the tests, which is why the twin types are added to it just
  // once.
  Instances() {
    Register();
    static std::once_flag once;
    std::call_once(once, [] {
      auto& registry = Engine::Reflection::Registry::Global();
      registry.Add<A::TwinPart>();
      registry.Add<B::TwinPart>();
    });
    Template("Slot", Slot);
  }

  // The third argument is the file name under which problems in the text are reported; the tests
  // look for it in the issues.
  void Template(const std::string& name, const std::string& text) {
    assets.LoadTemplate(name, text, name + ".template.json");
  }
  // Wraps a root object in the template envelope. When that root has an "instance" member the
  // template is a variant of the one it names, but a plain root with instances among its children
  // goes through here too.
  void VariantOf(const std::string& name, const std::string& root) {
    Template(name, R"({"format": "vorn.template", "version": 1, "root": )" + root + "}");
  }

  // Wraps a comma-separated list of objects in a scene, so the first one is $.objects[0] in the
  // reported paths. The assets option gives the reader the database in which "instance" names are
  // looked up.
  LoadedObjects Read(const std::string& objects) {
    Engine::SceneReadOptions options;
    options.assets = &assets;
    return SceneFile::ReadScene(R"({"format": "vorn.scene", "version": 1, "objects": [)" + objects + "]}",
                                "S.scene.json", options);
  }

  // Gives the first Linker of an object and needs one to be there, since the result is
  // dereferenced unchecked. Where an instance adds a second Linker, this is still the one from the
  // template.
  static Linker& LinkerOf(SceneObject& object) { return *object.GetComponent<Linker>(); }
  // The template's own children come before those an instance adds, so Tile stays at index 0.
  static SceneObject& Tile(SceneObject& slot) { return slot.Child(0); }

  AssetDatabase assets;
};

TEST_F(Instances, AnInstanceIsACopyOfTheTemplateWithWhatItChanges) {
  struct Case {
    const char* what;
    std::string objects;
    std::function<void(LoadedObjects&)> check;
  };
  const Case cases[] = {
      {"each copy has its own name and place, and its references stay inside it",
       R"({"instance": "Slot", "name": "A", "transform": {"position": {"x": 1, "y": 0, "z": 0}}},
          {"instance": "Slot", "name": "B", "transform": {"position": {"x": 2, "y": 0, "z": 0}}})",
       [](LoadedObjects& loaded) {
         // A failed ASSERT returns from this lambda alone, so the remaining cases still run.
         ASSERT_EQ(loaded.roots.size(), 2u);
         for (std::size_t i = 0; i < 2; ++i) {
           SceneObject& slot = *loaded.roots[i];
           EXPECT_EQ(slot.Name(), i == 0 ? "A" : "B");
           EXPECT_EQ(slot.GetTransform().LocalPosition().x, i == 0 ? 1.0f : 2.0f);
           // Compared by address: the ref to 6 in the template must lead to the Tile Linker of the
           // same copy. Resolved once for the template, both copies would point at one object.
           EXPECT_EQ(LinkerOf(slot).peer.Get(), &LinkerOf(Tile(slot)));
           EXPECT_EQ(LinkerOf(slot).anchor.Get(), &slot.GetTransform());
         }
       }},
      {"set changes a field of one copy by path; a child is picked by name or index, a component by type",
       R"({"instance": "Slot", "name": "A", "set": {"children[Tile].components[Linker].fields.speed": 7,
                                                    "components[0].fields.speed": 4}},
          {"instance": "Slot", "name": "B", "set": {"children[0].name": "Floor"}})",
       [](LoadedObjects& loaded) {
         EXPECT_EQ(LinkerOf(Tile(*loaded.roots[0])).speed, 7.0f);
         EXPECT_EQ(LinkerOf(*loaded.roots[0]).speed, 4.0f);
         // The override was written on A, and B still reads the template's value of 2.
         EXPECT_EQ(LinkerOf(Tile(*loaded.roots[1])).speed, 2.0f);
         EXPECT_EQ(Tile(*loaded.roots[1]).Name(), "Floor");
       }},
      {"remove takes a component out, components and children add to the copy",
       R"({"instance": "Slot", "remove": ["children[Tile].components[MeshRenderer]"],
           "components": [{"type": "Recorder", "fields": {"label": "added"}}],
           "children": [{"name": "Extra"}, {"instance": "Slot", "name": "Inner"}]})",
       [](LoadedObjects& loaded) {
         SceneObject& slot = *loaded.roots[0];
         // No name was given, so the template's own name stays.
         EXPECT_EQ(slot.Name(), "Slot");
         EXPECT_EQ(Tile(slot).GetComponent<Engine::MeshRenderer>(), nullptr);
         ASSERT_NE(slot.GetComponent<Recorder>(), nullptr);
         EXPECT_EQ(slot.GetComponent<Recorder>()->label, "added");
         // The template's Tile comes first, then the two added children in the order written.
         ASSERT_EQ(slot.ChildCount(), 3u);
         EXPECT_EQ(slot.Child(1).Name(), "Extra");
         EXPECT_EQ(slot.Child(2).Name(), "Inner");
         // An instance placed inside another keeps its references to itself: its peer is its own
         // Tile Linker, not the one of the Slot around it.
         EXPECT_EQ(LinkerOf(slot.Child(2)).peer.Get(), &LinkerOf(Tile(slot.Child(2))));
       }},
      {"a reference reaches into an instance by its id and the id inside the template",
       R"({"id": 10, "instance": "Slot", "name": "A"}, {"id": 11, "instance": "Slot", "name": "B"},
          {"name": "User", "components": [{"type": "Linker", "fields": {
            "peer": {"ref": [11, 6]}, "target": {"ref": [10, 5]}, "anchor": {"ref": [10, 2]}, "settings": null}}]})",
       [](LoadedObjects& loaded) {
         Linker& user = LinkerOf(*loaded.roots[2]);
         // [11, 6] is read from the outside in: 11 is the instance B in the scene, and 6 is the
         // Linker of its Tile inside the template.
         EXPECT_EQ(user.peer.Get(), &LinkerOf(Tile(*loaded.roots[1])));
         // An inner id can name any kind of part: 5 is the Tile object itself, and 2 below is the
         // root's transform.
         EXPECT_EQ(user.target.Get(), &Tile(*loaded.roots[0]));
         EXPECT_EQ(user.anchor.Get(), &loaded.roots[0]->GetTransform());
       }},
      {"the instance's own id names its root, and scene ids stay the scene's",
       R"({"id": 3, "instance": "Slot", "name": "A"},
          {"name": "User", "components": [{"type": "Linker", "fields": {"target": {"ref": 3}}}]})",
       [](LoadedObjects& loaded) { EXPECT_EQ(LinkerOf(*loaded.roots[1]).target.Get(), loaded.roots[0].get()); }},
  };
  // In the last case 3 is also the id of the root Linker inside Slot. A plain ref in the scene has
  // to find the scene's own 3, because ids from inside a template are reached through the
  // instance's id.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadedObjects loaded = Read(c.objects);
    // These cases are all valid, so any issue fails the one that raised it, with its text shown.
    for (const LoadIssue& issue : loaded.issues) ADD_FAILURE() << issue.Text();
    c.check(loaded);
  }
  for (const LoadIssue& issue : assets.Issues()) ADD_FAILURE() << issue.Text();
}

TEST_F(Instances, AVariantIsPlacedLikeItsBaseWithItsChangesAndKeepsTheBaseIds) {
  // Three levels are built on Slot: Big changes the speed and adds a Linker, Bigger is a variant
  // of that variant, and Pair places Bigger next to a plain Slot. The ids 3 and 4 in Pair number
  // its children, and 3 is used inside Slot as well, so each id has to be read in its own scope.
  VariantOf("Big", R"({"instance": "Slot", "name": "Big", "set": {"components[Linker].fields.speed": 9},
                       "components": [{"id": 20, "type": "Linker", "fields": {"peer": {"ref": 6}}}]})");
  VariantOf("Bigger", R"({"instance": "Big", "name": "Bigger", "transform": {"scale": {"x": 2, "y": 2, "z": 2}}})");
  VariantOf("Pair", R"({"name": "Pair", "children": [{"id": 3, "instance": "Bigger", "name": "Left"},
                                                      {"id": 4, "instance": "Slot", "name": "Right"}]})");
  // [30, 3, 6] goes through Pair to Left and then straight to Slot's Tile Linker. Big and Bigger
  // add no step to the path, because a variant keeps the ids of its base.
  LoadedObjects loaded = Read(R"({"id": 30, "instance": "Pair"},
      {"name": "User", "components": [{"type": "Linker", "fields": {"peer": {"ref": [30, 3, 6]}, "target": {"ref": [30, 4]}}}]})");
  for (const LoadIssue& issue : loaded.issues) ADD_FAILURE() << issue.Text();
  for (const LoadIssue& issue : assets.Issues()) ADD_FAILURE() << issue.Text();
  ASSERT_EQ(loaded.roots.size(), 2u);
  SceneObject& left = loaded.roots[0]->Child(0);
  EXPECT_EQ(left.Name(), "Left");
  EXPECT_EQ(left.GetTransform().LocalScale().x, 2.0f);
  // The scale comes from Bigger and the speed from Big, so the changes of both levels have to
  // arrive.
  EXPECT_EQ(LinkerOf(left).speed, 9.0f);
  // The variant's own Linker named the base's Tile Linker by the base's id.
  auto linkers = left.GetComponents<Linker>();
  // The Linker from Slot comes first and the one Big added comes second.
  ASSERT_EQ(linkers.size(), 2u);
  EXPECT_EQ(linkers[1]->peer.Get(), &LinkerOf(Tile(left)));
  Linker& user = LinkerOf(*loaded.roots[1]);
  EXPECT_EQ(user.peer.Get(), &LinkerOf(Tile(left)));
  EXPECT_EQ(user.target.Get(), &loaded.roots[0]->Child(1));
  // A variant's template loads on its own too.
  ASSERT_TRUE(assets.Template("Bigger"));
  // Taken straight from the database, without a scene around it, the template already has the
  // changes of its base applied.
  EXPECT_EQ(LinkerOf(*assets.Template("Bigger")).speed, 9.0f);
}

TEST_F(Instances, EulerRotationsTurnAboutZThenXThenYInDegrees) {
  const Engine::Vec3 angles[] = {{-90, 0, 0}, {0, 180, 0}, {30, 45, 60}, {-10.5, 200, 5}};
  for (const Engine::Vec3& a : angles) {
    // The angles are written out as text with six decimals, so the loaded rotation is compared by
    // angle and not for equality.
    LoadedObjects loaded = Read(R"({"name": "R", "transform": {"rotation": {"euler": [)" + std::to_string(a.x) + ", " +
                                std::to_string(a.y) + ", " + std::to_string(a.z) + "]}}}");
    ASSERT_EQ(loaded.roots.size(), 1u);
    const Engine::Quat q = loaded.roots[0]->GetTransform().LocalRotation();
    const Engine::Quat expected = Engine::Math::FromEuler(a);
    EXPECT_LT(Engine::Math::Angle(q, expected), 0.01f) << a.x << " " << a.y << " " << a.z;
  }
}

TEST_F(Instances, BadOverridesAreReportedWhereTheyWereWrittenAndTheRestLoads) {
  // Three templates that cannot be written out: one whose base does not exist and two that are
  // variants of each other. The cases below place them, and the end of the test checks what was
  // said about the templates themselves.
  VariantOf("Ghost", R"({"instance": "Nobody"})");
  VariantOf("LoopA", R"({"instance": "LoopB"})");
  VariantOf("LoopB", R"({"instance": "LoopA"})");
  struct Case {
    const char* what;
    std::string objects;
    std::string path;
    std::string message;
  };
  // Each path is where the text was written in the scene, even if the problem lies deeper: an
  // override is named by its key in quotes, as in set["children[4].name"]. A message may name the
  // resolved place instead: children[Tile].components[MeshRenderer] becomes
  // $.children[0].components[1], since Tile is the first child and the renderer its second
  // component. The last case shows that a skipped instance still counts in the indices, so the
  // entry after it is $.objects[1].
  const Case cases[] = {
      {"an unknown member of an instance", R"({"instance": "Slot", "sett": {}})", "$.objects[0].sett",
       "an instance has no member 'sett'; did you mean set?"},
      {"an unknown member of a transform override", R"({"instance": "Slot", "transform": {"positon": {"x": 1}}})",
       "$.objects[0].transform.positon", "did you mean position?"},
      {"an unknown member in an override path", R"({"instance": "Slot", "set": {"transfrom.position.x": 1}})",
       R"($.objects[0].set["transfrom.position.x"])",
       "a scene object has no member 'transfrom'; did you mean transform?"},
      {"an instance of a missing template", R"({"instance": "Slto"})", "$.objects[0].instance",
       "no template is named 'Slto'; did you mean Slot?"},
      {"an instance of a variant of a missing template", R"({"instance": "Ghost"})", "$.objects[0].instance",
       "the template 'Ghost' could not be written out"},
      {"an instance of a variant cycle", R"({"instance": "LoopA"})", "$.objects[0].instance",
       "could not be written out"},
      {"an override of a field the type lacks", R"({"instance": "Slot", "set": {"components[Linker].fields.sped": 2}})",
       R"($.objects[0].set["components[Linker].fields.sped"])",
       "Vorn.Tests.Stored.Linker has no field 'sped'; did you mean speed?"},
      {"an override path into a list past its end",
       R"({"instance": "Slot", "set": {"children[Tile].components[MeshRenderer].fields.sharedMaterials[1]": null}})",
       R"($.objects[0].set["children[Tile].components[MeshRenderer].fields.sharedMaterials[1]"])",
       "[1] is past the end of $.children[0].components[1].fields.sharedMaterials, which has 1 entry"},
      {"a child index past the end", R"({"instance": "Slot", "set": {"children[4].name": "x"}})",
       R"($.objects[0].set["children[4].name"])", "[4] is past the end of children, which has 1 entry"},
      {"a child that is not there", R"({"instance": "Slot", "remove": ["children[Tiel]"]})", "$.objects[0].remove[0]",
       "no child is named 'Tiel'; did you mean Tile?"},
      {"a removal of a value", R"({"instance": "Slot", "remove": ["components[Linker].fields.speed"]})",
       "$.objects[0].remove[0]", "is not an entry of components, actions or children"},
      {"a path that is not one", R"({"instance": "Slot", "set": {"components..fields": 1}})",
       R"($.objects[0].set["components..fields"])", "is not a path: an empty member name"},
      {"a bad value in an override, found by the reader",
       R"({"instance": "Slot", "set": {"components[Linker].fields.speed": "fast"}})",
       R"($.objects[0].set["components[Linker].fields.speed"])", "expected"},
      {"an id path into an instance that holds no such id",
       R"({"id": 10, "instance": "Slot"}, {"name": "U", "components": [{"type": "Linker", "fields": {"peer": {"ref": [10, 99]}}}]})",
       "$.objects[1]", "the instance 10 of 'Slot' holds nothing with that id path"},
      {"an Euler rotation of two angles", R"({"name": "R", "transform": {"rotation": {"euler": [1, 2]}}})",
       "$.objects[0].transform.rotation", "expected {\"euler\": [x, y, z]}"},
      {"a short type name of two types", R"({"name": "T", "components": [{"type": "TwinPart"}]})",
       "$.objects[0].components[0].type",
       "'TwinPart' could name Vorn.Tests.A.TwinPart, Vorn.Tests.B.TwinPart; write one of the full names"},
      {"an entry after a skipped instance, at its own index",
       R"({"instance": "Nope"}, {"name": "X", "components": [{"type": "Linker", "fields": {"speed": "fast"}}]})",
       "$.objects[1].components[0].fields.speed", "expected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, a line logged by an earlier case could satisfy the check below.
    world.LogLines().Clear();
    // A good object after the bad one shows that the reader goes on past the problem.
    LoadedObjects loaded = Read(c.objects + R"(, {"name": "After"})");
    bool found = false;
    std::string all;
    for (const LoadIssue& issue : loaded.issues) {
      // File, path and message have to match in one and the same issue. The message is searched
      // for as a part, so a case can give just the words that matter.
      found = found || (issue.file == "S.scene.json" && issue.path == c.path &&
                        issue.message.find(c.message) != std::string::npos);
      all += issue.Text() + "\n";
    }
    // On failure the message lists all the issues there were, which shows a changed path or
    // wording at once.
    EXPECT_TRUE(found) << all;
    EXPECT_TRUE(world.LogLines().Contains("S.scene.json: " + c.path + ": ")) << "and in the log";
    // Stops the test here if nothing was loaded, since back() on an empty vector is undefined.
    ASSERT_FALSE(loaded.roots.empty());
    EXPECT_EQ(loaded.roots.back()->Name(), "After");
  }
  // The templates' own problems are said once, in their own files.
  const auto issues = assets.Issues();
  // Counts the issues of one template file at its "instance" member. The exact count is what shows
  // that placing a template several times does not repeat its problem.
  const auto said = [&](const std::string& file, const std::string& message) {
    return std::count_if(issues.begin(), issues.end(), [&](const LoadIssue& i) {
      return i.file == file && i.path == "$.root.instance" && i.message.find(message) != std::string::npos;
    });
  };
  EXPECT_EQ(said("Ghost.template.json", "no template is named 'Nobody'"), 1);
  // The cycle is found from one of its two ends, and which one depends on where the expansion
  // starts, so the sum is checked: one report for the pair, not one for each file.
  EXPECT_EQ(said("LoopA.template.json", "comes back to itself") + said("LoopB.template.json", "comes back to itself"),
            1);
  EXPECT_FALSE(assets.Template("LoopA"));
}

TEST_F(Instances, AProblemInsideATemplateIsReportedAtTheTemplatesPath) {
  Template("Broken", R"({"format": "vorn.template", "root": {"name": "Broken", "children": [
      {"name": "Part", "components": [{"type": "Linker", "fields": {"speed": "fast"}}]}]}})");
  LoadedObjects loaded = Read(R"({"name": "First"}, {"instance": "Broken", "set": {"name": "Mine"}})");
  // Exactly one issue: the bad field belongs to the template, so it is not reported a second time
  // at the instance that places it.
  ASSERT_EQ(loaded.issues.size(), 1u);
  EXPECT_EQ(loaded.issues[0].file, "Broken.template.json");
  EXPECT_EQ(loaded.issues[0].path, "$.root.children[0].components[0].fields.speed");
  ASSERT_EQ(loaded.roots.size(), 2u);
  // The bad speed cost neither the instance nor its override, which was applied to what could be
  // read.
  EXPECT_EQ(loaded.roots[1]->Name(), "Mine");
}

TEST_F(Instances, TemplatesPlacedInOneAnotherAreBoundedWhereverTheyNest) {
  // Each level places twenty of the one below: written out, the top one would hold 20^5
  // objects. Files, so that nothing but the placed documents is made.
  TempDirectory content;
  WriteBytes(content / "T0.template.json", R"({"format": "vorn.template", "root": {"name": "Leaf"}})");
  // Each file names just the level below it, so the text stays short while the written-out size
  // grows twentyfold at each level. With the objects that hold the children counted, T3 comes to 1
  // + 20 + 400 + 8000 = 8421, and T4 to 168421, already over the limit.
  for (int level = 1; level <= 5; ++level) {
    std::string children;
    for (int i = 0; i < 20; ++i) {
      children += std::string(i ? ", " : "") + R"({"instance": "T)" + std::to_string(level - 1) + "\"}";
    }
    WriteBytes(content / ("T" + std::to_string(level) + ".template.json"),
               R"({"format": "vorn.template", "root": {"name": "Level", "children": [)" + children + "]}}");
  }
  // A separate database that reads the directory; the one in the fixture has no part in this test.
  AssetDatabase files(content.Path());
  Engine::SceneReadOptions options;
  options.assets = &files;
  LoadedObjects loaded = SceneFile::ReadScene(
      R"({"format": "vorn.scene", "objects": [{"instance": "T5"}, {"name": "After"}]})", "S.scene.json", options);
  bool bounded = false;
  // The limit is looked for among the issues of the database, not those of the scene, because it
  // is the templates that grow too large.
  for (const LoadIssue& issue : files.Issues()) {
    bounded = bounded || issue.message.find("more than 100000 scene objects") != std::string::npos;
  }
  EXPECT_TRUE(bounded);
  ASSERT_FALSE(loaded.roots.empty());
  // The scene's own second object still loads after the oversized instance.
  EXPECT_EQ(loaded.roots.back()->Name(), "After");
}

}  // namespace
}  // namespace Vorn::Testing::Stored
