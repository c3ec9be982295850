// The vorn content tool: what check finds without running a file, the canonical form of
// fmt, the node catalogue, and a headless run of a scene.

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Tool.h"
#include "engine/json/Json.h"
#include "engine/runtime/Scene.h"
#include "engine/scene/SceneFile.h"
#include "engine/storage/TempDirectory.h"
#include "support/StoredNodes.h"
#include "support/World.h"

namespace Vorn::Testing {
namespace {

using Engine::Json::Value;

// Takes the components separated by commas, without brackets, and puts them on the single object
// 'Graph'. The index in $.objects[0].components[n] is therefore the position in the argument.
std::string SceneWith(const std::string& components) {
  return R"({"format": "vorn.scene", "version": 1, "name": "S", "objects": [{"name": "Graph", "components": [)" +
         components + "]}]}";
}

// Stops inside the action list. The user adds the nodes and then ]}} to close the list, the fields
// and the component; Entity + "]}}" is an entity without actions.
const std::string Entity = R"({"type": "Vorn.Core.Base.CoreEntity", "fields": {"_serializedActions": [)";

class VornTool : public ::testing::Test {
 protected:
  // The member initialisers have run by now, so content already names its folder, and the folder
  // is made before the first Write.
  VornTool() {
    RegisterAllTypes();
    std::filesystem::create_directories(content);
  }

  // Writing the same name again replaces the file, as the case loop below does with
  // Case.scene.json. The returned path is the one findings and output are expected to name.
  std::filesystem::path Write(const std::string& name, const std::string& text) {
    WriteBytes(content / name, text);
    return content / name;
  }

  TempDirectory dir;
  // Declared after dir because it is built from it, and members are initialised in the order of
  // their declaration. The run tests put their data folder beside it, outside the content root.
  std::filesystem::path content = dir / "content";
};

TEST_F(VornTool, CheckFindsWhatLoadingAndWiringWouldComplainAbout) {
  // The path has to match exactly, the message only needs to contain the given text. That keeps
  // the place fixed while most of the wording stays free.
  struct Case {
    const char* what;
    std::string text;
    std::string path;
    std::string message;
  };
  // Each entry goes wrong at a different point: looking up a type, resolving a connection or a
  // port, injecting a reference, reading a setting, or binding an event-list call. The path shows
  // how closely each is placed: the bad port name is reported at OnExecuted[0], the entry as
  // written, while the stored connection is reported at OnStart.Connections[0]. The last case
  // leaves its message empty, which every text contains, so only the path $ is fixed for a syntax
  // error and not the parser's wording.
  const Case cases[] = {
      {"an unknown type, with a suggestion", SceneWith(R"({"type": "Vorn.Core.Components.StartHandlr"})"),
       "$.objects[0].components[0].type", "did you mean Vorn.Core.Components.StartHandler?"},
      {"a connection to no node",
       SceneWith(R"({"type": "Vorn.Core.Components.StartHandler", "fields": {"OnStart": {"Connections": [
          {"_parentID": "7d0f6f8e-0000-4000-8000-000000000000", "_portID": "x"}]}}}, )" +
                 Entity + "]}}"),
       "$.objects[0].components[0].fields.OnStart.Connections[0]", "the connection names no node of the entity"},
      {"an authoring connection to no port", SceneWith(Entity + R"({"NodeTypeName": "Vorn.Tests.Recorder", "name": "A",
          "SerializedData": {"OnExecuted": ["A.Exceute"]}}]}})"),
       "$.objects[0].components[0].fields._serializedActions[0].SerializedData.OnExecuted[0]",
       "has no input port 'Exceute'; did you mean Execute?"},
      {"an injection that would fail",
       SceneWith(Entity + R"({"NodeTypeName": "Vorn.Tests.NeedsUpdate", "SerializedData": {}}]}})"),
       "$.objects[0].components[0].fields._serializedActions[0].SerializedData.update",
       "injection would fail: the object has no Vorn.Core.Components.UpdateHandler"},
      {"a setting of the wrong kind",
       SceneWith(R"({"type": "Vorn.Core.Components.AudioComponent", "fields": {"RandomPitch": "high"}})"),
       "$.objects[0].components[0].fields.RandomPitch", "expected"},
      {"a stored action the entity cannot rebuild",
       SceneWith(Entity + R"({"NodeTypeName": "Vorn.Tests.Recordr", "SerializedData": "{}"}]}})"),
       "$.objects[0].components[0].fields._serializedActions[0].NodeTypeName", "did you mean Vorn.Tests.Recorder?"},
      {"a setting its type refuses",
       SceneWith(R"({"type": "Vorn.Engine.Ui.UiRect", "fields": {"size": {"x": -3, "y": 2}}})"),
       "$.objects[0].components[0].fields.size", "a size must not be negative"},
      {"an event-list call naming no method of its target",
       SceneWith(R"({"id": 5, "type": "Vorn.Engine.Ui.UiRect"}, {"type": "Vorn.Engine.Ui.UiButton", "fields":
          {"onClick": {"calls": [{"target": {"ref": 5}, "componentType": "Vorn.Engine.Ui.UiRect",
                                   "methodName": "Nope"}]}}})"),
       "$.objects[0].components[1].fields.onClick.calls[0].methodName", "has no callable method 'Nope'"},
      {"a file that is not JSON", "{\"format\": ", "$", ""},
  };
  for (const Case& c : cases) {
    const auto file = Write("Case.scene.json", c.text);
    const auto findings = Tool::CheckFile(file);
    // One matching error is enough and other findings may stand beside it. The match also asks for
    // f.error, so the same text given as a warning does not count.
    bool found = false;
    for (const auto& f : findings) {
      found = found || (f.error && f.issue.path == c.path && f.issue.message.find(c.message) != std::string::npos &&
                        f.issue.file == file.string());
    }
    // Gathered only for the failure message, so that a changed wording or path can be read
    // straight from the test output.
    std::string all;
    for (const auto& f : findings) all += f.Text() + "\n";
    EXPECT_TRUE(found) << c.what << "; found:\n" << all;
    std::ostringstream out;
    EXPECT_EQ(Tool::Check({file.string()}, "", out), 1) << c.what;
    // The command's line is the file, a colon, the path, a colon and a space, then the message.
    EXPECT_NE(out.str().find(file.string() + ":" + c.path + ": "), std::string::npos) << out.str();
  }
}

TEST_F(VornTool, CheckFindsABadCallInAnEventListOfEveryKindOnceWithTheClosestName) {
  // A list of the graph layer, one that carries a number (the egg holder's open result) and
  // one of the interface: each entry once, where it was written.
  const auto file = Write("Lists.scene.json", SceneWith(R"(
      {"id": 5, "type": "Game.Brumo.Components.OpenPremialEggModelHolder", "fields": {
        "onTryOpen": {"calls": [{"target": {"ref": 5}, "methodName": "OpenEgg"}]},
        "onOpenResult": {"calls": [{"target": {"ref": 5}, "methodName": "OnTryOpn"},
                                   {"target": {"ref": 5}, "methodName": "OpenEgg"}]}}},
      {"type": "Vorn.Engine.Ui.UiButton", "fields": {"onClick": {"calls": [
        {"target": {"ref": 5}, "methodName": "OnTryOpen"}, {"target": {"ref": 5}, "methodName": "OpenEg"}]}}})"));
  // Three of the five calls are wrong. OpenEgg takes an int: onTryOpen carries nothing, so the
  // call is refused there, while the same call under onOpenResult is accepted because that event
  // brings a number. "OnTryOpn" and "OpenEg" name no method, and the button's call to OnTryOpen is
  // good. The holder is its own target through id 5, so a call has to be judged both from inside
  // its target and from another component.
  const auto findings = Tool::CheckFile(file);
  std::string all;
  for (const auto& f : findings) all += f.Text() + "\n";
  const std::string holder = "$.objects[0].components[0].fields.";
  const std::string button = "$.objects[0].components[1].fields.";
  const std::vector<std::pair<std::string, std::string>> expected = {
      {holder + "onTryOpen.calls[0].methodName",
       "Game.Brumo.Components.OpenPremialEggModelHolder.OpenEgg takes (int), and the event carries nothing"},
      {holder + "onOpenResult.calls[0].methodName",
       "has no method 'OnTryOpn'; it has OnTryOpen, OpenEgg; did you mean "
       "OnTryOpen?"},
      {button + "onClick.calls[1].methodName", "did you mean OpenEgg?"},
  };
  for (const auto& [path, message] : expected) {
    int count = 0;
    for (const auto& f : findings)
      count += f.error && f.issue.path == path && f.issue.message.find(message) != std::string::npos;
    // Exactly one, not at least one: an event list that is read in two places could otherwise
    // report its entry twice.
    EXPECT_EQ(count, 1) << path << "\n" << all;
  }
  // Together with the counts above, this leaves no room for a finding about the two good calls.
  EXPECT_EQ(findings.size(), expected.size()) << "the calls that can run are not reported:\n" << all;
  std::ostringstream out;
  EXPECT_EQ(Tool::Check({file.string()}, "", out), 1);
}

TEST_F(VornTool, ACleanFileHasNoFindingsAndExitsZero) {
  const auto file =
      Write("Clean.scene.json", SceneWith(R"({"type": "Vorn.Core.Components.StartHandler", "name": "Start",
                                      "fields": {"OnStart": ["Go.Execute"]}}, )" +
                                          Entity + R"({"NodeTypeName": "Vorn.Tests.Recorder", "name": "Go"}]}})"));
  std::ostringstream out;
  // The start handler reaches "Go" by its node name although "Go" lives in the entity, the next
  // component of the same object. That connection across components has to resolve, and the empty
  // output below shows that not even a warning is given.
  EXPECT_EQ(Tool::Check({file.string()}, "", out), 0);
  EXPECT_EQ(out.str(), "");
}

TEST_F(VornTool, CheckReadsAnimatorControllersWithTheirOwnReader) {
  const auto good = Write("Good.controller.json", R"({"format": "vorn.animator", "states": [{"name": "Idle"}]})");
  EXPECT_TRUE(Tool::CheckFile(good).empty());
  const auto bad = Write("Bad.controller.json", R"({"format": "vorn.animator", "states": [{"name": "Idle"}],
      "transitions": [{"from": "Idle", "to": "Run", "exitTime": 1}]})");
  const auto findings = Tool::CheckFile(bad);
  // Idle is declared and Run is not, so only the "to" end of the transition is wrong. The
  // assertion also guards the index 0 used below.
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].issue.file, bad.string());
  EXPECT_EQ(findings[0].issue.path, "$.transitions[0].to");
  EXPECT_NE(findings[0].issue.message.find("no state is named 'Run'"), std::string::npos);
}

TEST_F(VornTool, FmtWritesOneCanonicalFormThatLoadsTheSame) {
  // Members out of order, action data as escaped text, the entity's plumbing, full names.
  const std::string messy = R"({"objects": [{"components": [{"fields": {"_serializedActions": [
      {"SerializedData": "{\"result\":false,\"label\":\"x\"}", "NodeTypeName": "Vorn.Tests.Recorder"}]},
      "type": "Vorn.Core.Base.CoreEntity"}], "name": "A"}], "version": 1, "format": "vorn.scene"})";
  // The text goes in as a string and the canonical form comes back as one, so nothing on disk is
  // involved until the file is written further down.
  const std::string once = Tool::Canonical(messy, "A.scene.json");
  // Formatting the result again must change nothing; otherwise a file just formatted would be
  // reported as unformatted the next time.
  EXPECT_EQ(Tool::Canonical(once, "A.scene.json"), once);
  const Value canonical = Value::parse(once);
  // The first key can be tested because a parsed Value keeps its members in the order of the text.
  // With sorted keys, "fields" would come before "type" in the action below.
  EXPECT_EQ(canonical.begin().key(), "format");
  const Value& object = canonical["objects"][0];
  // The messy text has the action inside a CoreEntity component. The canonical form moves it to
  // "actions" on the object, and the component, which held nothing else, disappears.
  EXPECT_FALSE(object.contains("components")) << "the entity says nothing its actions do not";
  const Value& action = object["actions"][0];
  EXPECT_EQ(action.begin().key(), "type");
  EXPECT_EQ(action["type"], "Recorder");
  // The messy text held this data as an escaped string; it has to come out as a real object before
  // its first key can be asked for.
  ASSERT_TRUE(action["fields"].is_object());
  // The test recorder's fields: label, then result.
  EXPECT_EQ(action["fields"].begin().key(), "label");

  const auto file = Write("A.scene.json", messy);
  std::ostringstream out;
  // The order of these calls is the test. With true the messy file is reported through exit status
  // 1, with false it is rewritten and the status is 0, and with true again the rewritten file
  // passes.
  EXPECT_EQ(Tool::Format({file.string()}, true, out), 1);
  EXPECT_EQ(Tool::Format({file.string()}, false, out), 0);
  EXPECT_EQ(ReadBytes(file), once);
  EXPECT_EQ(Tool::Format({file.string()}, true, out), 0);
  EXPECT_TRUE(Tool::CheckFile(file).empty());
}

TEST_F(VornTool, FmtKeepsInstancesAndVariantsAsWritten) {
  // Written first because the variant names it as its instance, and the check at the end has to
  // find it to follow the paths into it.
  Write("Slot.template.json", R"({"format": "vorn.template", "version": 1, "root": {"name": "Slot",
      "components": [{"type": "Relay", "name": "Relay"}],
      "children": [{"name": "Tile", "components": [{"type": "Vorn.Engine.BoxCollider"}]}]}})");
  // Members out of order; the overrides are kept as written, paths and all.
  const std::string messy = R"({"version": 1, "format": "vorn.template", "root": {
      "remove": ["children[Tile].components[BoxCollider]"], "name": "Big", "instance": "Slot",
      "set": {"children[Tile].name": "Floor", "transform.position.x": 2},
      "actions": [{"fields": {"label": "x"}, "type": "Vorn.Tests.Recorder"}],
      "components": [{"type": "Vorn.Engine.BoxCollider", "fields": {"size": {"x": 1, "y": 1, "z": 1}}}]}})";
  const std::string once = Tool::Canonical(messy, "Big.template.json");
  EXPECT_EQ(Tool::Canonical(once, "Big.template.json"), once);
  const Value root = Value::parse(once)["root"];
  // The keys are collected into a vector so that their order is compared as well. The input had
  // remove, name, instance, set, actions, components; the canonical order starts with what the
  // object is made from and ends with what it adds.
  std::vector<std::string> members;
  for (const auto& [key, value] : root.items()) members.push_back(key);
  EXPECT_EQ(members, (std::vector<std::string>{"instance", "name", "set", "remove", "components", "actions"}));
  EXPECT_EQ(root["set"], Value::parse(R"({"children[Tile].name": "Floor", "transform.position.x": 2})"));
  // Components and actions the variant adds get short type names like those of any other object,
  // while the override paths stay untouched.
  EXPECT_EQ(root["components"][0]["type"], "BoxCollider");
  EXPECT_EQ(root["actions"][0], Value::parse(R"({"type": "Recorder", "fields": {"label": "x"}})"));
  const auto file = Write("Big.template.json", once);
  // The paths still have to lead somewhere after formatting. They say Tile although "set" renames
  // that child to Floor, because they address the template's own names.
  const auto findings = Tool::CheckFile(file);
  for (const auto& f : findings) ADD_FAILURE() << f.Text();
}

TEST_F(VornTool, EngineWrittenScenesReadBackByteForByteAndTheirShortFormReadsTheSame) {
  Stored::Register();
  World world;
  // An entity with connected actions, node components with an interface field, a turned
  // child: everything the stored form carries.
  const std::string hand = R"({"format": "vorn.scene", "version": 1, "name": "Written", "objects": [{
      "name": "Root", "transform": {"position": {"x": 1, "y": 2, "z": 3}, "rotation": {"euler": [0, 90, 0]}},
      "components": [
        {"type": "StartHandler", "name": "Start", "fields": {"OnStart": ["First.Execute"]}},
        {"id": 4, "type": "AxisSource"},
        {"type": "Linker", "fields": {"input": {"ref": 4}, "inputObject": {"ref": 4}, "speed": 2}}],
      "actions": [
        {"type": "Recorder", "name": "First", "fields": {"label": "first", "OnExecuted": ["Second.Execute"]}},
        {"type": "Recorder", "name": "Second"}],
      "children": [{"name": "Child", "transform": {"rotation": {"x": 0.1, "y": 0.2, "z": 0.3, "w": 0.9}}}]}]})";
  // The test compares three texts. The hand-written scene is loaded and written, that text is
  // loaded and written again, and its short form is loaded and written once more. Each later
  // result has to equal the first written text. The hand-written one is no measure, since it uses
  // the authoring form, which the writer does not produce.
  std::vector<Engine::LoadIssue> issues;
  Engine::Scene& first = Engine::SceneFile::LoadScene(world.App(), hand, "Hand.scene.json", {}, &issues);
  // The message is only built when the assertion fails, so front() is never called on an empty
  // list. Stopping here also means that the shared list is empty when the next load begins.
  ASSERT_TRUE(issues.empty()) << issues.front().Text();
  const std::string written = Engine::SceneFile::WriteScene(first);

  Engine::Scene& again = Engine::SceneFile::LoadScene(world.App(), written, "Written.scene.json", {}, &issues);
  ASSERT_TRUE(issues.empty()) << issues.front().Text();
  // Byte for byte, so numbers that lose digits, ids that are handed out anew or members that
  // change places would all show.
  EXPECT_EQ(Engine::SceneFile::WriteScene(again), written);

  const std::string shortForm = Tool::Canonical(written, "Written.scene.json");
  // These names belong to the stored form, so one left behind would mean that part of the scene
  // was not shortened.
  EXPECT_EQ(shortForm.find("_serializedActions"), std::string::npos);
  EXPECT_EQ(shortForm.find("NodeTypeName"), std::string::npos);
  EXPECT_EQ(shortForm.find("\"keys\""), std::string::npos);
  // A turn of 90 degrees about y is the quaternion 0, 0.7071, 0, 0.7071. The short form has to get
  // back to the whole number 90 and not to something like 89.99999.
  EXPECT_NE(shortForm.find("\"euler\": [0, 90, 0]"), std::string::npos);
  Engine::Scene& fromShort = Engine::SceneFile::LoadScene(world.App(), shortForm, "Written.scene.json", {}, &issues);
  ASSERT_TRUE(issues.empty()) << issues.front().Text();
  // Closes the circle: shortening may drop only what the loader fills in again, or the rewritten
  // scene would differ here.
  EXPECT_EQ(Engine::SceneFile::WriteScene(fromShort), written);
}

TEST_F(VornTool, FmtLeavesAFileItCannotParseAlone) {
  const auto file = Write("Bad.scene.json", "{nope");
  std::ostringstream out;
  // The false asks for writing, the mode in which a file could be lost. A failed parse has to give
  // exit status 1 and leave every byte in place.
  EXPECT_EQ(Tool::Format({file.string()}, false, out), 1);
  EXPECT_EQ(ReadBytes(file), "{nope");
  EXPECT_NE(out.str().find(file.string() + ":$: "), std::string::npos);
}

TEST_F(VornTool, TypesListsNodesWithGroupPortsInjectionsAndDefaults) {
  std::ostringstream out;
  Tool::Types(out, true);
  const Value catalogue = Value::parse(out.str());
  const Value* load = nullptr;
  // The loop variable has to be a reference: load keeps the address of the element inside
  // catalogue, and the address of a copy would be gone after each turn.
  for (const auto& type : catalogue) {
    if (type["name"] == "Vorn.Core.Actions.LoadScene") load = &type;
  }
  // Fatal, because the lines below go through the pointer.
  ASSERT_NE(load, nullptr);
  EXPECT_EQ((*load)["kind"], "action");
  EXPECT_EQ((*load)["group"], "Core");
  EXPECT_EQ((*load)["ports"][0]["name"], "Execute");
  EXPECT_EQ((*load)["injected"][0]["type"], "Vorn.Core.Base.CoreEntity");
  // Compared as a whole object, so a member added to or missing from the description of a setting
  // fails here as well as a changed default.
  EXPECT_EQ((*load)["settings"][0], Value::parse(R"({"name": "SceneName", "type": "string", "default": ""})"));
  std::ostringstream text;
  Tool::Types(text, false);
  // Fixes the layout of the text form: name, two spaces, kind and group in brackets, then the
  // ports on indented lines below.
  EXPECT_NE(text.str().find("Vorn.Core.Components.StartHandler  (component, group \"Core/Handlers\")\n  out OnStart"),
            std::string::npos);
}

TEST_F(VornTool, RunLoadsASceneHeadlessAndStepsIt) {
  Write("First.scene.json", SceneWith(R"({"type": "Vorn.Core.Components.StartHandler", "name": "Start",
      "fields": {"OnStart": ["Next.Execute"]}}, )" +
                                      Entity +
                                      R"({"NodeTypeName": "Vorn.Core.Actions.LoadScene", "name": "Next",
      "SerializedData": {"SceneName": "Second"}}]}})"));
  Write("Second.scene.json", R"({"format": "vorn.scene", "objects": [{"name": "There"}]})");
  Tool::RunOptions options;
  options.scene = "First";
  // Half a second has to come out as the 30 frames expected below, so a headless run steps at 60
  // frames a second. That is ample for the start handler of First to fire Next, which loads
  // Second.
  options.seconds = 0.5;
  options.contentRoot = content.string();
  std::ostringstream out;
  EXPECT_EQ(Tool::Run(options, out), 0);
  EXPECT_NE(out.str().find("Scene 'Second' loaded"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("Ran 30 frames"), std::string::npos) << out.str();
  // The run was asked for First, so this shows that the scene change took effect and was not just
  // logged as a load.
  EXPECT_NE(out.str().find("the scene now is 'Second'"), std::string::npos) << out.str();

  // The other options stay as they are, so the unknown scene name is the only reason for the exit
  // status of 1.
  options.scene = "Third";
  std::ostringstream missing;
  EXPECT_EQ(Tool::Run(options, missing), 1);
  EXPECT_NE(missing.str().find("no scene is named 'Third'"), std::string::npos);
}

TEST_F(VornTool, RunWithADataFolderKeepsWhatTheRunSaved) {
  // The sandbox level adds one to a saved counter when it finishes.
  Tool::RunOptions options;
  // The fixture's content folder has no such scene, so contentRoot keeps its default and the scene
  // comes from there.
  options.scene = "Sandbox";
  // Long enough for the level to finish; a run that stops earlier leaves the counter as it was.
  options.seconds = 6;
  options.dataDir = (dir / "data").string();
  std::filesystem::create_directories(options.dataDir);
  // Both turns use the same data folder. The first starts from nothing and ends at 1, the second
  // can only reach 2 by reading what the first one stored.
  for (const char* expected : {"SandboxLevelsFinished: 1", "SandboxLevelsFinished: 2"}) {
    std::ostringstream out;
    ASSERT_EQ(Tool::Run(options, out), 0) << out.str();
    EXPECT_NE(out.str().find(expected), std::string::npos) << out.str();
    // A count that was raised but not stored would still print the right number in the first turn;
    // this line also rejects a run that ends with something unsaved.
    EXPECT_EQ(out.str().find("unsaved changes"), std::string::npos) << out.str();
  }
}

TEST_F(VornTool, RunPlaysTheRewardDemoOnTheSimulatedNetworkAndKeepsItsAnalyticsBesideTheStore) {
  Tool::RunOptions options;
  options.scene = "RewardDemo";
  options.seconds = 5;
  options.dataDir = (dir / "data").string();
  // Each override is a key and a value joined by "=". A fill rate of 0 means that no rewarded ad
  // is ever delivered, so the failure line below is certain and not a matter of chance. The
  // country code comes out again as the location of the revenue record.
  options.adNetworkOverrides = {"rewarded.fillRate=0", "countryCode=FR"};
  std::ostringstream out;
  ASSERT_EQ(Tool::Run(options, out), 0) << out.str();
  // The text stops before the number, so the test does not depend on which error code is given.
  EXPECT_NE(out.str().find("Rewarded ad failed to load with error code: code "), std::string::npos) << out.str();
  EXPECT_EQ(out.str().find("demo-sdk-key"), std::string::npos) << "the key is never logged";
  // Reads a file that holds one JSON value per line. A missing file gives an empty list, so the
  // size checks below report it as a failed expectation.
  const auto lines = [](const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<Engine::Json::Value> read;
    for (std::string line; std::getline(in, line);) read.push_back(Engine::Json::Value::parse(line));
    return read;
  };
  const auto events = lines(dir / "data" / "analytics" / "events.jsonl");
  // Exactly two, in the order they happened. It is fatal because both are indexed right after.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["event"], "level_start");
  EXPECT_EQ(events[1]["event"], "level_finish");
  EXPECT_EQ(events[1]["values"]["time"], 3);
  const auto revenue = lines(dir / "data" / "analytics" / "revenue.jsonl");
  // No rewarded ad can be shown at a fill rate of 0, so the revenue has to come from elsewhere.
  // The check also guards the index 0 below.
  ASSERT_FALSE(revenue.empty()) << "the banner's impression";
  EXPECT_EQ(revenue[0]["parameters"]["location"], "FR");
  // The raw text is searched, not the parsed values, so the key would be found in a member name or
  // a nested value too.
  for (const auto& file : {"events.jsonl", "revenue.jsonl"}) {
    std::ifstream in(dir / "data" / "analytics" / file);
    // The extra parentheses around the first iterator are needed; without them the line would
    // declare a function named text.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("demo-sdk-key"), std::string::npos) << file;
  }

  // Added to options that just ran well, so the missing file is the only difference. Naming a
  // settings file that cannot be read has to end the run with 1 and a message, not fall back to
  // the defaults.
  options.adNetworkFile = (dir / "no-such-settings.json").string();
  std::ostringstream refused;
  EXPECT_EQ(Tool::Run(options, refused), 1);
  EXPECT_NE(refused.str().find("the ad network settings file cannot be read"), std::string::npos) << refused.str();
}

}  // namespace
}  // namespace Vorn::Testing
