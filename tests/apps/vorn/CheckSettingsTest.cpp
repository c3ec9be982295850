// What `vorn check` says where a user stands: a copy of the content anywhere is its own
// content root, the misspellings of authored settings are named with the right spelling,
// values outside what a setting means are refused with the range, the loader's limit is
// the checker's, and entries that are no regular file are named for what they are.

#include <cstdlib>
#include <sstream>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "Tool.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/storage/TempDirectory.h"
#include "support/World.h"

namespace Vorn::Testing {
namespace {

namespace fs = std::filesystem;

// Changes the first occurrence only. A failed ASSERT leaves just this helper, not the test that
// called it; the file then stays as it was and the caller's own expectations fail after it.
void Replace(const fs::path& file, const std::string& from, const std::string& to) {
  std::string text = ReadBytes(file);
  const auto at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from << " is not in " << file;
  text.replace(at, from.size(), to);
  WriteBytes(file, text);
}

class CheckSettings : public ::testing::Test {
 protected:
  // googletest builds a new fixture for each test, so this runs before every one of them. The
  // content below names its types as text, and those names have to be registered before they can
  // be looked up.
  CheckSettings() { RegisterAllTypes(); }

  // Findings of one file, as "path: message".
  std::vector<std::string> Findings(const std::string& name, const std::string& text) {
    // Files written earlier in the same test stay in the folder, which is also the content root
    // handed to the checker. One file can therefore refer to another, as the loop case does with
    // Levels.
    WriteBytes(dir / name, text);
    std::vector<std::string> out;
    for (const auto& f : Tool::CheckFile(dir / name, dir.Path())) {
      // The suffix keeps a warning from being equal to the text of an error where whole lists are
      // compared.
      out.push_back(f.issue.path + ": " + f.issue.message + (f.error ? "" : " (warning)"));
    }
    return out;
  }

  TempDirectory dir;
};

// The argument is pasted in as JSON text, so it has to be a complete array: Scene("[]") ends in
// "objects": []}.
std::string Scene(const std::string& objects) {
  return R"({"format": "vorn.scene", "version": 1, "name": "S", "objects": )" + objects + "}";
}
// Here fields is a complete JSON object, while type is the bare name, since the quotes around it
// are part of the template.
std::string Asset(const std::string& type, const std::string& fields) {
  return R"({"format": "vorn.asset", "version": 1, "type": ")" + type + R"(", "fields": )" + fields + "}";
}
// Takes the nodes separated by commas, without the brackets around them. They land in the first
// component of the first object, so the findings on them start with
// $.objects[0].components[0].fields._serializedActions and an index, and messages that name the
// object say 'Graph'.
std::string Actions(const std::string& actions) {
  return Scene(R"([{"name": "Graph", "components": [{"type": "Vorn.Core.Base.CoreEntity", "fields":
      {"_serializedActions": [)" +
               actions + "]}}]}]");
}

// The copy is checked as a user would after copying the folder: no --content, no folder
// named content around it.
TEST_F(CheckSettings, ACopyOfTheContentIsItsOwnRootAndTheThreeMisspellingsAreEachReported) {
  const char* source = std::getenv("VORN_SOURCE_DIR");
  if (!source) GTEST_SKIP() << "VORN_SOURCE_DIR is not set";
  const fs::path copy = dir / "copy";
  fs::copy(fs::path(source) / "content", copy, fs::copy_options::recursive);
  std::ostringstream clean;
  // The untouched copy has to pass without a word first. Only then can the lines of the second
  // check be put down to the three edits. The empty second argument is the missing --content.
  EXPECT_EQ(Tool::Check({copy.string()}, "", clean), 0) << clean.str();
  EXPECT_EQ(clean.str(), "");

  const fs::path board = copy / "scenes" / "Board.scene.json";
  // Only the key changes in each edit and its value stays valid, so the misspelling is the only
  // thing there is to report.
  Replace(board, R"("quantitativeResource": {"asset": "Coins"})", R"("quantitativeResourse": {"asset": "Coins"})");
  Replace(board, R"("fontSize": 76)", R"("fontSise": 76)");
  Replace(board, R"("DelayTime": 20)", R"("DelaiTime": 20)");
  std::ostringstream out;
  EXPECT_EQ(Tool::Check({copy.string()}, "", out), 1);
  std::vector<std::string> lines;
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Three edits, three lines: a field dropped for its spelling must not bring a second complaint,
  // for example about the reference that is now not set.
  ASSERT_EQ(lines.size(), 3u) << out.str();
  // The first expectation fixes the whole path, with the indexes of object and component. The
  // other two fix only its tail, so they hold wherever in the board those nodes sit.
  const std::string file = board.string() + ":";
  EXPECT_NE(out.str().find(file + "$.objects[1].components[5].fields.quantitativeResourse: 'quantitativeResourse' is "
                                  "not a field of Vorn.QuantitativeResource.Components.QuantitativeResourceHandler; "
                                  "did you mean quantitativeResource?"),
            std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find(".fields.fontSise: 'fontSise' is not a field of Vorn.Engine.Ui.UiText; did you mean "
                           "fontSize?"),
            std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find(".SerializedData.DelaiTime: 'DelaiTime' is not a field of Vorn.Core.Actions.Delay; did "
                           "you mean DelayTime?"),
            std::string::npos)
      << out.str();
}

// The nonsense a new user once got through without a word, each from its own file.
TEST_F(CheckSettings, SettingsOutsideWhatTheyMeanAreReportedWithTheAcceptedRange) {
  // The finding is the expected start of the first line reported for the file, path included; what
  // is only a label for the trace.
  struct Case {
    const char* what;
    const char* file;
    std::string text;
    std::string finding;
  };
  // Left open after "fields": so that each case supplies the fields object and then closes the
  // component, the list, the object and the array with }]}].
  const std::string camera = R"([{"name": "Eye", "components": [{"type": "Vorn.Engine.Camera", "fields": )";
  // Written before the loop because Loop.scene.json refers to it by name. Its two empty entries
  // are the 2 in "5 levels loop, but 'Levels' holds 2".
  WriteBytes(dir / "Levels.asset.json",
             Asset("Vorn.LevelLogic.Models.LevelPrefabScriptableList", R"({"storable": false, "data": [{}, {}]})"));
  // Each text breaks one setting, and the expected line gives its path, the accepted range, the
  // value found and what is kept instead. JSON has no way to write NaN, so the collider case uses
  // null for a component that is no number. In the egg list [-1, 7, 0, -9] slots 0 and 2 hold
  // accepted values, so the first finding is about the 7 in slot 1; the -9 in slot 3 comes after
  // it and is not compared. The board of the egg case has one slot, so idx 7 lies outside it.
  const Case cases[] = {
      {"a negative field of view", "Cam.scene.json", Scene(camera + R"({"fieldOfView": -30}}]}])"),
       "$.objects[0].components[0].fields.fieldOfView: expected a number more than 0 and less than 180, found -30; it "
       "keeps 60.0"},
      {"a camera of no pixels", "Px.scene.json", Scene(camera + R"({"pixelWidth": -1080, "pixelHeight": 1920}}]}])"),
       "$.objects[0].components[0].fields.pixelWidth: expected a number more than 0, found -1080; it keeps 1080.0"},
      {"a far plane before the near one", "Clip.scene.json",
       Scene(camera + R"({"nearClipPlane": 10, "farClipPlane": 5}}]}])"),
       "$.objects[0].components[0].fields.farClipPlane: the far clip plane 5.0 does not lie beyond the near one, 10.0; "
       "both are kept at their defaults"},
      {"a loop longer than its levels", "Loop.scene.json",
       Scene(R"([{"name": "Levels", "components": [{"type": "Vorn.LevelLogic.Components.LevelPrefabHandler",
                  "fields": {"levelPrefab": {"asset": "Levels"}, "levelsInLoop": 5}}]}])"),
       "$.objects[0].components[0].fields.levelsInLoop: 5 levels loop, but 'Levels' holds 2; all 2 loop"},
      {"a delay of null", "Wait.scene.json",
       Actions(R"({"NodeTypeName": "Vorn.Core.Actions.Delay", "SerializedData": {"DelayTime": null}})"),
       "$.objects[0].components[0].fields._serializedActions[0].SerializedData.DelayTime: expected a number 0 or "
       "more, found null; it keeps 0.0"},
      {"coins below anything a counter starts at", "Coins.asset.json",
       Asset("Vorn.QuantitativeResource.Models.QuantitativeResourceScriptableModel",
             R"({"data": {"amount": -2147483648}})"),
       "$.fields.data.amount: expected a whole number 0 or more, found -2147483648; it keeps 0"},
      {"a negative count of eggs", "Eggs.asset.json",
       Asset("Game.Brumo.Models.PremialEggScriptableModel", R"({"data": {"avaliableEggs": -5}})"),
       "$.fields.data.avaliableEggs: expected a whole number 0 or more, found -5; it keeps 0"},
      {"egg entries of no egg kind", "Slots.asset.json",
       Asset("Game.Brumo.Models.PremialEggScriptableModel", R"({"data": {"eggsOnMap": [-1, 7, 0, -9]}})"),
       "$.fields.data.eggsOnMap[1]: slot 1 holds 7, which is no egg kind (-1 none, 0 bonus, 1 regular); the slot "
       "starts without an egg"},
      {"an egg on a slot its board lacks", "Egg.scene.json",
       Scene(R"([{"name": "Board", "components": [{"id": 2, "type":
                  "Vorn.DragMergeMatch.Components.PlaceholderListHandler"}],
                  "children": [{"name": "Slot", "components": [
                    {"type": "Vorn.DragMergeMatch.Components.PlaceholderComponent"}]}]},
                 {"name": "Egg", "components": [{"type": "Game.Brumo.Components.EggItem",
                  "fields": {"placeholderListHandler": {"ref": 2}, "idx": 7}}]}])"),
       "$.objects[1].components[0].fields.idx: slot 7 is not on the board 'Board', which has 1 slots; 0 is kept"},
      {"a collider of NaN size", "Box.scene.json",
       Scene(R"([{"name": "Box", "components": [{"type": "Vorn.Engine.BoxCollider", "fields":
                  {"size": {"x": null, "y": 1, "z": 1}}}]}])"),
       "$.objects[0].components[0].fields.size: every component must be a finite number, found "
       "{\"x\":null,\"y\":1,\"z\":1}; it keeps {\"x\":1.0,\"y\":1.0,\"z\":1.0}"},
      {"a board scaled to nothing", "Flat.scene.json",
       Scene(R"([{"name": "Board", "transform": {"scale": {"x": 0, "y": 0, "z": 0}}}])"),
       "$.objects[0].transform.scale: a scale of 0 on any axis makes the object and its children vanish; found "
       "{\"x\":0,\"y\":0,\"z\":0}; it keeps {\"x\":1.0,\"y\":1.0,\"z\":1.0}"},
      {"a catalogue level without its creature", "Items.asset.json",
       Asset("Vorn.DragMergeMatch.Models.DragMergeItemScriptableList", R"({"storable": false, "data": [{}]})"),
       "$.fields.data[0]._itemPrefab: level 1 has no item template; an item of this level cannot be shown"},
      {"two nodes with one node id", "Twice.scene.json",
       Actions(R"({"NodeTypeName": "Vorn.Tests.Recorder", "SerializedData": {"_nodeID": "a"}},
                  {"NodeTypeName": "Vorn.Tests.Recorder", "SerializedData": {"_nodeID": "a"}})"),
       "$.objects[0].components[0].fields._serializedActions[1].SerializedData._nodeID: the node id 'a' of Recorder "
       "(_serializedActions[1]) is also the id of Recorder (_serializedActions[0]) on 'Graph'"},
      {"a chain into itself", "Ring.scene.json",
       Actions(R"({"NodeTypeName": "Vorn.Tests.Recorder", "name": "A", "SerializedData": {"OnExecuted": ["B.Execute"]}},
                  {"NodeTypeName": "Vorn.Tests.Recorder", "name": "B", "SerializedData": {"OnExecuted": ["A.Execute"]}})"),
       "$.objects[0].components[0].fields._serializedActions[0].SerializedData.OnExecuted.Connections[0]: the chain "
       "comes back to where it started on 'Graph'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto findings = Findings(c.file, c.text);
    // Stops here when nothing is reported, since front() of an empty vector is undefined.
    ASSERT_FALSE(findings.empty());
    // rfind with position 0 can only match at the start, so this is a prefix test. A longer
    // message or further findings do not fail the case.
    EXPECT_EQ(findings.front().rfind(c.finding, 0), 0u) << findings.front();
    std::ostringstream out;
    // The same file again through the command, this time with the content root given: each of
    // these settings has to turn the exit status to 1.
    EXPECT_EQ(Tool::Check({(dir / c.file).string()}, dir.Path().string(), out), 1);
  }
}

// The connections to a node whose type is misspelt fail for that reason alone: one line.
TEST_F(CheckSettings, AMisspeltActionTypeIsReportedOnceWithoutFollowOnLines) {
  // Both forms describe the same graph, in which the first node connects to a second one of
  // unknown type. The authoring form connects by node name and port, as in "B.Execute". The stored
  // form connects by the ids a and b, inside node data that is itself JSON held in a string. The
  // checker has to know in either form that the target is there and only its type is wrong.
  const std::pair<const char*, std::string> forms[] = {
      {"authoring form",
       Actions(R"({"NodeTypeName": "Vorn.Tests.Recorder", "name": "A", "SerializedData": {"OnExecuted": ["B.Execute"]}},
                  {"NodeTypeName": "Vorn.Tests.Recordr", "name": "B", "SerializedData": {}})")},
      {"stored form",
       Actions(
           R"({"NodeTypeName": "Vorn.Tests.Recorder", "SerializedData": "{\"_nodeID\": \"a\", \"OnExecuted\": {\"_parentID\": \"a\", \"Connections\": [{\"_parentID\": \"b\", \"_portID\": \"x\"}]}}"},
                  {"NodeTypeName": "Vorn.Tests.Recordr", "SerializedData": "{\"_nodeID\": \"b\"}"})")},
  };
  for (const auto& [form, text] : forms) {
    SCOPED_TRACE(form);
    // Comparing the whole list makes any second line a failure, such as one about the connection
    // whose target could not be built.
    EXPECT_EQ(Findings("Typo.scene.json", text),
              std::vector<std::string>{"$.objects[0].components[0].fields._serializedActions[1].NodeTypeName: "
                                       "'Vorn.Tests.Recordr' is not a registered action type; did you mean "
                                       "Vorn.Tests.Recorder?"});
  }
}

// A FIFO would hang a reader; a folder or a dead link bearing a content file's name would
// otherwise only show up later as "no scene is named".
TEST_F(CheckSettings, EntriesThatAreNoRegularFileAreNamedForWhatTheyAre) {
  const fs::path content = dir / "content";
  // Comes first because it also creates the content folder itself; mkfifo and create_symlink do
  // not make missing parents.
  fs::create_directories(content / "Folder.scene.json");
  ASSERT_EQ(::mkfifo((content / "Pipe.asset.json").c_str(), 0600), 0);
  // The target is never created, and making the link does not require it to exist.
  fs::create_symlink(content / "gone", content / "Dead.template.json");
  std::ostringstream out;
  EXPECT_EQ(Tool::Check({content.string()}, "", out), 1);
  // The output is compared whole, so its order counts too: Dead, Folder, Pipe by name, although
  // they were created in the order Folder, Pipe, Dead.
  EXPECT_EQ(out.str(), content.string() + "/Dead.template.json:$: is a link to nothing, not a regular file\n" +
                           content.string() + "/Folder.scene.json:$: is a folder, not a regular file\n" +
                           content.string() + "/Pipe.asset.json:$: is a FIFO (named pipe), not a regular file\n");
  std::ostringstream one;
  // Naming the pipe itself must give the same answer as finding it in a folder. Opening a FIFO for
  // reading waits for a writer, and none ever comes here.
  EXPECT_EQ(Tool::Check({(content / "Pipe.asset.json").string()}, "", one), 1);
  EXPECT_NE(one.str().find("is a FIFO"), std::string::npos);
}

// The checker refuses exactly what the loader refuses: a file padded past 21 MiB loads and
// checks clean; one byte past the limit is refused by both, with the size and the limit.
TEST_F(CheckSettings, TheCheckerAndTheLoaderShareOneLimitAtBothEnds) {
  // Taken from the JSON layer and not written out here, so the test follows the limit when it
  // changes.
  const std::size_t limit = Engine::Json::Limits().maxBytes;
  // The closing brace is left off so that the padding goes inside the object, where spaces are
  // plain JSON whitespace and change nothing but the size.
  const std::string head = R"({"format": "vorn.scene", "version": 1, "name": "Big", "objects": [{"name": "A"}])";
  // 21u << 20 is 22020096 spaces, to which the head and the brace are added.
  const std::string large = head + std::string(21u << 20, ' ') + "}";
  EXPECT_TRUE(Findings("Big.scene.json", large).empty());
  Engine::AssetDatabase db(dir.Path());
  Engine::Application app;
  EXPECT_NE(db.LoadScene(app, "Big"), nullptr);

  // The head, limit - head.size() spaces and one brace add up to limit + 1 bytes, the smallest
  // size that has to be refused.
  const std::string over = head + std::string(limit - head.size(), ' ') + "}";
  ASSERT_EQ(over.size(), limit + 1);
  const std::string expected =
      "is " + std::to_string(limit + 1) + " bytes, more than the limit of " + std::to_string(limit);
  // The oversized text replaces the file under the same name, so the load that follows asks for
  // the same scene and must get a different answer.
  EXPECT_EQ(Findings("Big.scene.json", over), std::vector<std::string>{"$: " + expected});
  // Without this, an issue kept from the first load would count towards the single one expected
  // below.
  db.ClearIssues();
  EXPECT_EQ(db.LoadScene(app, "Big"), nullptr);
  ASSERT_EQ(db.Issues().size(), 1u);
  // The loader's message has no "$: " in front because Findings puts the path there; the wording
  // after it has to be the same.
  EXPECT_EQ(db.Issues()[0].message, expected);
}

}  // namespace
}  // namespace Vorn::Testing
