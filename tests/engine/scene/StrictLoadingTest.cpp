// Strict reading of scene, template and asset files: unknown members named with a hint at
// every level, repeated problems capped, a zero scale refused, entries that are no regular
// file named for what they are, and where loaded objects say they came from.

#include <filesystem>
#include <mutex>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Scene.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneFile.h"
#include "engine/storage/TempDirectory.h"
#include "support/StoredTypes.h"

namespace Vorn::Testing::Stored {
namespace {

using Engine::AssetDatabase;
using Engine::LoadIssue;
using Engine::SceneFile;
using Engine::SceneObject;

// Reports through the load scope what it is told there, as an entity does for its actions.
class Reporter final : public Engine::Component {
 public:
  std::string say;
  // Static because the reader creates the components itself and a test has no instance to ask. It
  // gathers one entry for each AfterLoad call, copies included, in call order.
  static inline std::vector<std::string> scopes;
  static void Reflect(Engine::Reflection::TypeBuilder<Reporter>& t) {
    t.Name("Vorn.Tests.Stored.Reporter").Base<Engine::Component>();
    t.Field("say", &Reporter::say);
  }

 protected:
  void AfterLoad() override {
    auto* scope = Engine::LoadScope::Current();
    scopes.push_back(scope ? scope->File() + " " + scope->Path() : "none");
    // The path given is relative to the component's own entry; the scope puts the entry's path in
    // front, giving for example $.objects[0].children[0].components[1].fields.say.
    if (scope && !say.empty()) scope->Report(".fields.say", say);
  }
};

// Refuses to be created without its setting, as components with required references do.
class Demanding final : public Engine::Component {
 public:
  Engine::Ref<Engine::SceneObject> levelBar;
  static void Reflect(Engine::Reflection::TypeBuilder<Demanding>& t) {
    t.Name("Vorn.Tests.Stored.Demanding").Base<Engine::Component>();
    t.Field("levelBar", &Demanding::levelBar);
  }

 protected:
  // Throws when the reference is empty, which is the case for a file that leaves levelBar out and
  // for a component added in code without it.
  void Created() override {
    if (!levelBar) throw Engine::ConfigurationError("levelBar is not set");
  }
};

// The registry is global while the fixture is built anew for each test, so the types are added
// only on the first call.
void RegisterReporter() {
  static std::once_flag once;
  std::call_once(once, [] {
    Register();
    Engine::Reflection::Registry::Global().Add<Reporter>();
    Engine::Reflection::Registry::Global().Add<Demanding>();
  });
}

// Extra goes in front of "objects" and must bring its own trailing comma, as in "nmae": "S", or
// the text is no longer valid JSON.
std::string Scene(const std::string& objects, const std::string& extra = "") {
  return R"({"format": "vorn.scene", "version": 1, "name": "S", )" + extra + R"("objects": )" + objects + "}";
}

std::vector<std::string> Texts(const std::vector<LoadIssue>& issues) {
  std::vector<std::string> texts;
  for (const auto& issue : issues) texts.push_back(issue.path + ": " + issue.message);
  return texts;
}

class StrictLoading : public WorldTest {
 protected:
  StrictLoading() {
    RegisterReporter();
    // The list is static and would otherwise still hold entries from an earlier test in the same
    // process.
    Reporter::scopes.clear();
  }
};

// Each case misspells one member at a different level of the file. The whole issue list is
// compared, so a second report for the same mistake fails as surely as a missing one, and object A
// must load regardless. The run-time field is the odd one out: scratch is spelled correctly but is
// not settable from files, so its message gives no hint.
TEST_F(StrictLoading, AMemberNoEntryOfItsKindHasIsNamedWithAHintAndTheRestLoads) {
  struct Case {
    const char* what;
    std::string text;
    std::string issue;
  };
  const Case cases[] = {
      {"file", Scene(R"([{"name": "A"}])", R"("nmae": "S", )"),
       "$.nmae: 'nmae' is not a member of a scene file; did you mean name?; it is ignored"},
      {"object", Scene(R"([{"name": "A", "chidlren": []}])"),
       "$.objects[0].chidlren: 'chidlren' is not a member of a scene object; did you mean children?; it is ignored"},
      {"transform", Scene(R"([{"name": "A", "transform": {"postion": {"x": 1}}}])"),
       "$.objects[0].transform.postion: 'postion' is not a member of a transform; did you mean position?; it is "
       "ignored"},
      {"component", Scene(R"([{"name": "A", "components": [{"type": "Vorn.Tests.Stored.Linker", "enabeld": false}]}])"),
       "$.objects[0].components[0].enabeld: 'enabeld' is not a member of a component; did you mean enabled?; it is "
       "ignored"},
      {"field",
       Scene(R"([{"name": "A", "components": [{"type": "Vorn.Tests.Stored.Linker", "fields": {"sped": 3}}]}])"),
       "$.objects[0].components[0].fields.sped: 'sped' is not a field of Vorn.Tests.Stored.Linker; did you mean "
       "speed?; it is ignored"},
      {"run-time field", Scene(R"([{"name": "A", "components": [{"type": "Vorn.Tests.Stored.Linker",
                                    "fields": {"scratch": 3}}]}])"),
       "$.objects[0].components[0].fields.scratch: 'scratch' is a field of Vorn.Tests.Stored.Linker that files do "
       "not set; it is ignored"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto loaded = SceneFile::ReadScene(c.text, "s.scene.json");
    EXPECT_EQ(Texts(loaded.issues), std::vector<std::string>{c.issue});
    ASSERT_EQ(loaded.roots.size(), 1u);
    EXPECT_EQ(loaded.roots[0]->Name(), "A");
  }
}

// One mistake must not set off others. With the type unknown, the entry's "sped" cannot be judged
// and is not reported, and the second component's reference to id 5 reads as empty without a
// complaint of its own, since the file does declare that id.
TEST_F(StrictLoading, ABadTypeIsReportedOnceAndReferencesToItsEntryReadAsEmpty) {
  const auto loaded = SceneFile::ReadScene(Scene(R"([{"name": "A", "components": [
      {"id": 5, "type": "Vorn.Tests.Stored.Linkr", "fields": {"sped": 1}},
      {"type": "Vorn.Tests.Stored.Linker", "fields": {"peer": {"ref": 5}}}]}])"),
                                           "s.scene.json");
  ASSERT_EQ(loaded.issues.size(), 1u) << Texts(loaded.issues).back();
  EXPECT_EQ(loaded.issues[0].path, "$.objects[0].components[0].type");
  EXPECT_NE(loaded.issues[0].message.find("did you mean Vorn.Tests.Stored.Linker?"), std::string::npos);
}

// The thousand bad speeds are one kind of problem and the single "sped" is another. The first five
// speeds are shown, then the other kind, then one closing line for the remaining 1000 - 5 = 995,
// which makes ShownPerKind + 2 = 7 issues.
TEST_F(StrictLoading, RepeatedProblemsOfOneKindShowTheFirstFewAndThenACount) {
  std::string components;
  for (int i = 0; i < 1000; ++i) {
    // The ternary puts a comma before each entry but the first.
    components += std::string(i ? "," : "") + R"({"type": "Vorn.Tests.Stored.Linker", "fields": {"speed": "fast"}})";
  }
  components += R"(,{"type": "Vorn.Tests.Stored.Linker", "fields": {"sped": 1}})";
  const auto loaded =
      SceneFile::ReadScene(Scene(R"([{"name": "A", "components": [)" + components + "]}]"), "s.scene.json");
  const auto texts = Texts(loaded.issues);
  ASSERT_EQ(texts.size(), Engine::IssueLog::ShownPerKind + 2) << texts.back();
  EXPECT_EQ(texts[0], "$.objects[0].components[0].fields.speed: expected number, found string");
  EXPECT_EQ(texts[4], "$.objects[0].components[4].fields.speed: expected number, found string");
  EXPECT_NE(texts[5].find("fields.sped"), std::string::npos) << "another kind is shown";
  // The count comes after everything else, because it is known only once the whole file is read,
  // and it carries the path of the first problem of its kind.
  EXPECT_EQ(texts[6],
            "$.objects[0].components[0].fields.speed: 995 more like \"expected number, found string\" in "
            "this file are not shown");
  EXPECT_EQ(world.LogLines().Texts(Engine::LogLevel::Error).size(), texts.size()) << "the log is capped too";
  ASSERT_EQ(loaded.roots.size(), 1u);
  // One more than the 1001 components the text lists. A bad field costs only that field, not its
  // component.
  EXPECT_EQ(loaded.roots[0]->ComponentCount(), 1002u) << "every component still loads";
}

// One zero axis refuses the whole scale: Board asks for (2, 0, 2) and stays at (1, 1, 1) instead
// of taking the two usable axes. Mirror's negative x is accepted, so there is just the one issue.
TEST_F(StrictLoading, AZeroScaleIsRefusedAndTheObjectKeepsItsScale) {
  const auto loaded =
      SceneFile::ReadScene(Scene(R"([{"name": "Board", "transform": {"scale": {"x": 2, "y": 0, "z": 2}}},
                {"name": "Mirror", "transform": {"scale": {"x": -1, "y": 1, "z": 1}}}])"),
                           "s.scene.json");
  ASSERT_EQ(loaded.issues.size(), 1u);
  EXPECT_EQ(loaded.issues[0].path, "$.objects[0].transform.scale");
  EXPECT_NE(loaded.issues[0].message.find("a scale of 0 on any axis"), std::string::npos);
  EXPECT_EQ(loaded.roots[0]->GetTransform().LocalScale(), Engine::Vec3(1, 1, 1));
  EXPECT_EQ(loaded.roots[1]->GetTransform().LocalScale(), Engine::Vec3(-1, 1, 1)) << "a mirror is a scale";
}

TEST_F(StrictLoading, AComponentToldItWasLoadedKnowsItsFileAndEntryAndReportsThere) {
  const auto loaded = SceneFile::ReadScene(Scene(R"([{"name": "A", "children": [{"name": "B", "components": [
      {"type": "Vorn.Tests.Stored.Linker"}, {"type": "Vorn.Tests.Stored.Reporter", "fields": {"say": "odd"}}]}]}])"),
                                           "s.scene.json");
  // B is child 0 of A and the Reporter is its second component, hence components[1]. Comparing the
  // whole list also shows that AfterLoad ran once for the load.
  EXPECT_EQ(Reporter::scopes, std::vector<std::string>{"s.scene.json $.objects[0].children[0].components[1]"});
  EXPECT_EQ(Texts(loaded.issues), std::vector<std::string>{"$.objects[0].children[0].components[1].fields.say: odd"});
  // The objects know their file; a copy knows where its original came from, and being made
  // in memory it is read without a scope.
  SceneObject& child = loaded.roots[0]->Child(0);
  EXPECT_EQ(child.SourceFile(), "s.scene.json");
  // Copying runs AfterLoad again, now outside a file, which adds "none" to the list. The source
  // file is carried over from the original all the same.
  auto copy = Engine::CopyInert(child);
  EXPECT_EQ(copy->SourceFile(), "s.scene.json");
  EXPECT_EQ(Reporter::scopes.back(), "none");
  EXPECT_EQ(World::Inert("Made in code")->SourceFile(), "");
}

// A FIFO would hang the read; a folder or a dead link has nothing to read. Each is said
// for what it is, when the content is indexed and when its name is asked for.
TEST_F(StrictLoading, ContentEntriesThatAreNoRegularFilesAreNamedForWhatTheyAre) {
  TempDirectory dir;
  std::filesystem::create_directories(dir / "Folder.scene.json");
  ASSERT_EQ(::mkfifo((dir / "Pipe.asset.json").c_str(), 0600), 0);
  // The target "gone" is never created, so the link leads nowhere.
  std::filesystem::create_symlink(dir / "gone", dir / "Dead.template.json");
  AssetDatabase db(dir.Path());
  const auto texts = Texts(db.Issues());
  // Building the database is enough to report all three. The checks below rely on the order of the
  // file names: Dead, Folder, Pipe.
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_NE(db.Issues()[0].message.find("is a link to nothing"), std::string::npos) << texts[0];
  EXPECT_NE(db.Issues()[1].message.find("is a folder, not a regular file; no scene is read from it"), std::string::npos)
      << texts[1];
  EXPECT_NE(db.Issues()[2].message.find("is a FIFO (named pipe), not a regular file"), std::string::npos) << texts[2];

  // Drops the issues from indexing so that the count below covers only those raised by the
  // lookups.
  db.ClearIssues();
  EXPECT_FALSE(db.HasScene("Folder"));
  EXPECT_NE(db.NoSceneNamed("Folder").find("Folder.scene.json is a folder"), std::string::npos)
      << db.NoSceneNamed("Folder");
  EXPECT_EQ(db.FindAsset("Pipe"), nullptr);
  EXPECT_FALSE(db.Template("Dead"));
  // Two, not three: the asset and template lookups each add an issue, whereas the scene's reason
  // is handed back as text by NoSceneNamed and adds none.
  ASSERT_EQ(db.Issues().size(), 2u);
  EXPECT_NE(db.Issues()[0].message.find("Pipe.asset.json is a FIFO"), std::string::npos) << db.Issues()[0].Text();
  EXPECT_NE(db.Issues()[1].message.find("Dead.template.json is a link to nothing"), std::string::npos)
      << db.Issues()[1].Text();
  // A name with no entry at all gets a different message, one that spells out the file name that
  // was looked for.
  EXPECT_EQ(db.NoSceneNamed("Nowhere"),
            "no scene is named 'Nowhere' (no file Nowhere.scene.json below the content "
            "folder)");
}

TEST_F(StrictLoading, AnAssetFileReportsEveryUnknownMemberAndBadFieldAndLoadsTheRest) {
  // No content folder is given, since the asset is read from text passed straight to LoadAsset.
  AssetDatabase db;
  auto* asset = db.LoadAsset("Gold", R"({"format": "vorn.asset", "type": "Vorn.Tests.Stored.Settings", "veresion": 1,
      "fields": {"levle": 3, "level": "high", "title": "Gold"}})",
                             "Gold.asset.json");
  ASSERT_NE(asset, nullptr);
  // The cast to a reference throws if the asset is of another type, so this line checks the type
  // as well as the one good field.
  EXPECT_EQ(dynamic_cast<Settings&>(*asset).title, "Gold");
  // Issues are not in text order: the bad value of level comes before the unknown levle, although
  // levle is written first. The comparison is exact, so a change in the order in which fields are
  // read shows up here.
  EXPECT_EQ(Texts(db.Issues()),
            (std::vector<std::string>{
                "$.veresion: 'veresion' is not a member of a data asset file; did you mean version?; it is ignored",
                "$.fields.level: expected integer, found string",
                "$.fields.levle: 'levle' is not a field of Vorn.Tests.Stored.Settings; did you mean level?; it is "
                "ignored"}));
}

// The message keeps its own words first, then says where to mend it.
TEST_F(StrictLoading, AMissingSettingNamesTheComponentItsObjectAndItsFile) {
  // Loads into the running application, so the component is really created there and its exception
  // ends up as a logged error instead of leaving LoadScene.
  SceneFile::LoadScene(world.App(), Scene(R"([{"name": "Level", "children": [{"name": "Hud", "components": [
      {"type": "Vorn.Tests.Stored.Demanding"}]}]}])"),
                       "content/scenes/Level.scene.json");
  // The object is named by its path from the root, Level/Hud, since a bare Hud could occur many
  // times in a file.
  EXPECT_EQ(world.LogLines().Texts(Engine::LogLevel::Error),
            std::vector<std::string>{"levelBar is not set (Vorn.Tests.Stored.Demanding on 'Level/Hud' from "
                                     "content/scenes/Level.scene.json, in creation)"});
  // Made in code, there is no file to name.
  world.LogLines().Clear();
  // The same failure by way of AddComponent: the object has no source file, so the "from ..." part
  // is dropped from the message instead of standing empty.
  world.App().CreateScene("Code").Add(World::Inert("Made")).AddComponent<Demanding>();
  EXPECT_EQ(world.LogLines().Texts(Engine::LogLevel::Error),
            std::vector<std::string>{"levelBar is not set (Vorn.Tests.Stored.Demanding on 'Made', in creation)"});
}

}  // namespace
}  // namespace Vorn::Testing::Stored
