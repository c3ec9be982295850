// The short form of graphs that people write by hand: actions as a list of {"type",
// "name", "fields"} on their scene object, short type names, interface fields holding
// their reference directly; and templates with graphs placed as instances and variants,
// which copy exactly as their fully written form does.

#include <map>
#include <mutex>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "core/base/CoreEntity.h"
#include "core/persistence/AuthoringForm.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/runtime/Scene.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneFile.h"
#include "support/StoredNodes.h"
#include "support/TestNodes.h"
#include "support/World.h"

namespace Vorn::Testing {
namespace {

using Core::Persistence::AuthoringForm;
using Engine::LoadIssue;
using Engine::SceneFile;
using Engine::SceneObject;
using Engine::Json::Value;

// Two action types whose short names are the same.
namespace A {
// Registered as Vorn.Tests.A.Twin next to Vorn.Tests.B.Twin, so that the short name "Twin" fits
// two types. The test of bad entries needs both to be registered to get its message about an
// ambiguous name.
class Twin final : public Core::Base::CoreAction {
 public:
  static void Reflect(Core::Base::NodeBuilder<Twin>& t) { t.Name("Vorn.Tests.A.Twin").Base<Core::Base::CoreAction>(); }

 protected:
  bool Action() override { return true; }
};
}  // namespace A
namespace B {
class Twin final : public Core::Base::CoreAction {
 public:
  static void Reflect(Core::Base::NodeBuilder<Twin>& t) { t.Name("Vorn.Tests.B.Twin").Base<Core::Base::CoreAction>(); }

 protected:
  bool Action() override { return true; }
};
}  // namespace B

// Splices the text into the objects array unparsed. It may therefore hold several objects with
// commas between them, and the first one has the path $.objects[0] in reported issues.
std::string SceneOf(const std::string& object) {
  return R"({"format": "vorn.scene", "version": 1, "name": "Hand", "objects": [)" + object + "]}";
}

// GUIDs renamed by order of first appearance, so two copies made apart compare equal.
std::string WithoutGuids(const std::string& text) {
  // Matches lower-case GUIDs only; text in another form passes through unchanged. The regex is
  // static so that it is compiled once.
  static const std::regex guid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
  std::map<std::string, std::string> names;
  std::string out;
  std::size_t last = 0;
  for (std::sregex_iterator it(text.begin(), text.end(), guid), end; it != end; ++it) {
    out += text.substr(last, it->position() - last);
    // emplace leaves an existing entry alone, so a repeated GUID gets its first name again. The
    // number is taken before the insertion and starts at 0: "G1 G2 G1" becomes "node0 node1
    // node0", which keeps references between nodes comparable.
    out += names.emplace(it->str(), "node" + std::to_string(names.size())).first->second;
    last = it->position() + it->length();
  }
  // Adds the text after the last match, or the whole text when there was no match and last is
  // still 0.
  return out + text.substr(last);
}

// Fixture for hand-written scenes. Load wraps the object text into a scene, reads it into the
// running application and steps the world, so that start handlers fire; what ran is then in
// Trace() and what was wrong is in the returned issues.
class ShortForm : public WorldTest {
 protected:
  ShortForm() {
    Stored::Register();
    static std::once_flag once;
    // The registry is global while the fixture is constructed anew for each test, so the two Twin
    // types must be added just once per process.
    std::call_once(once, [] {
      auto& registry = Engine::Reflection::Registry::Global();
      registry.Add<A::Twin>();
      registry.Add<B::Twin>();
    });
    // The trace is shared between tests and has to start empty for the exact comparisons below.
    Trace().clear();
  }

  std::vector<LoadIssue> Load(const std::string& object) {
    std::vector<LoadIssue> issues;
    Engine::SceneReadOptions options;
    // Lets "instance" entries in the scene find the templates that a test has loaded into the
    // fixture's database.
    options.assets = &assets;
    SceneFile::LoadScene(world.App(), SceneOf(object), "Hand.scene.json", options, &issues);
    // Loading alone does not fill the trace the tests read; this step lets the start handlers run
    // before Load returns.
    world.Step();
    return issues;
  }

  // A new, empty database for each test, so two tests can both load a template named "Door".
  Engine::AssetDatabase assets;
};

TEST_F(ShortForm, ActionsListedOnTheirObjectWireLikeTheStoredForm) {
  // Connections are written as "node name.port". The start handler runs First, whose OnExecuted
  // runs Second, although Second is listed later. One action uses the short type name and the
  // other the full one, and both must resolve.
  const auto issues = Load(R"({"name": "Graph",
    "components": [{"type": "StartHandler", "name": "Start", "fields": {"OnStart": ["First.Execute"]}}],
    "actions": [
      {"type": "Recorder", "name": "First", "fields": {"label": "first", "OnExecuted": ["Second.Execute"]}},
      {"type": "Vorn.Tests.Recorder", "name": "Second", "fields": {"label": "second"}}]})");
  for (const auto& issue : issues) ADD_FAILURE() << issue.Text();
  EXPECT_EQ(Trace(), (std::vector<std::string>{"first", "second"}));
}

TEST_F(ShortForm, TheActionsBecomeTheStoredEntriesOfTheObjectsEntity) {
  // Without an entity the object gets one after its components; with one, the listed
  // actions come after those it stores.
  Value document = Value::parse(SceneOf(R"({"name": "New", "components": [{"type": "Relay"}],
      "actions": [{"type": "Recorder", "name": "Only"}]},
    {"name": "Had", "components": [
      {"id": 9, "type": "CoreEntity", "fields": {"_serializedActions": [
        {"NodeTypeName": "Vorn.Tests.Recorder", "SerializedData": "{\"label\":\"stored\"}"}]}},
      {"type": "Relay"}],
     "actions": [{"type": "Recorder", "fields": {"label": "listed"}}]})"));
  std::vector<LoadIssue> issues;
  // Convert rewrites the document in place, so the checks below read the same Value that was
  // passed in.
  AuthoringForm::Convert(document, "Hand.scene.json", issues);
  ASSERT_TRUE(issues.empty()) << issues.front().Text();
  const Value& fresh = document["objects"][0];
  EXPECT_FALSE(fresh.contains("actions"));
  // Relay stays at index 0 and the new entity follows at index 1, so the indexes of components
  // that were written by hand do not shift.
  ASSERT_EQ(fresh["components"].size(), 2u);
  EXPECT_EQ(fresh["components"][1]["type"], "Vorn.Core.Base.CoreEntity");
  const Value& only = fresh["components"][1]["fields"]["_serializedActions"][0];
  EXPECT_EQ(only["NodeTypeName"], "Vorn.Tests.Recorder");
  EXPECT_TRUE(only["SerializedData"].is_string());
  // The name belongs to the short form of the entry and must not remain beside NodeTypeName and
  // SerializedData.
  EXPECT_FALSE(only.contains("name"));

  const Value& had = document["objects"][1];
  // Still two components: the listed action went into the entity already there, and no second
  // entity was added.
  ASSERT_EQ(had["components"].size(), 2u);
  const Value& stored = had["components"][0]["fields"]["_serializedActions"];
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(Value::parse(stored[0]["SerializedData"].get<std::string>())["label"], "stored");
  EXPECT_EQ(Value::parse(stored[1]["SerializedData"].get<std::string>())["label"], "listed");
}

TEST_F(ShortForm, AnInterfaceFieldHoldsItsReferenceUnderItsOwnName) {
  Value document = Value::parse(SceneOf(R"({"name": "Mover", "components": [
      {"id": 4, "type": "AxisSource", "fields": {"axis": 0.75}},
      {"type": "Linker", "fields": {"input": {"ref": 4}, "inputObject": {"ref": 4}}}], "actions": []})"));
  // Keeps the text as written, because Convert changes the document. The load further down must
  // start from the short form, not from the converted one.
  const Value written = document;
  std::vector<LoadIssue> issues;
  AuthoringForm::Convert(document, "Hand.scene.json", issues);
  ASSERT_TRUE(issues.empty()) << issues.front().Text();
  const Value& fields = document["objects"][0]["components"][1]["fields"];
  // keys and values are parallel lists: the name at index 0, "input", belongs to the reference at
  // index 0. The 4 is the id given to the AxisSource above.
  EXPECT_EQ(fields["_serializedObjects"],
            Value::parse(R"({"keys": ["input", "inputObject"], "values": [{"ref": 4}, {"ref": 4}]})"));
  // An interface handle is read only from the table; a reference field under its name too.
  EXPECT_FALSE(fields.contains("input"));
  EXPECT_TRUE(fields.contains("inputObject"));

  ASSERT_TRUE(Load(written.at("objects").at(0).dump()).empty());
  auto* linker = world.App().Find("Mover")->GetComponent<Stored::Linker>();
  ASSERT_NE(linker, nullptr);
  ASSERT_TRUE(linker->input);
  // 0.75 has an exact float value, so comparing with equality is sound here.
  EXPECT_EQ(linker->input->Value(), 0.75f);
  EXPECT_EQ(linker->inputObject.Get(), world.App().Find("Mover")->GetComponent<Stored::AxisSource>());
}

TEST_F(ShortForm, BadEntriesAreReportedWhereTheyWereWrittenAndTheRestRuns) {
  struct Case {
    const char* what;
    std::string entry;
    std::string path;
    std::string message;
  };
  // The tested entry is placed second, after the valid action "Ok", so the paths below start with
  // $.objects[0].actions[1]. Each goes as deep as the faulty part: the member, the type, or the
  // index inside a connection list.
  const Case cases[] = {
      {"an unknown member of an action", R"({"type": "Recorder", "nmae": "x"})", "$.objects[0].actions[1].nmae",
       "an action has no member 'nmae'; did you mean name?"},
      {"an action without a type", R"({"name": "Typeless"})", "$.objects[0].actions[1].type",
       "expected the action's type name"},
      {"a short action name of two types", R"({"type": "Twin"})", "$.objects[0].actions[1].type",
       "'Twin' could name Vorn.Tests.A.Twin, Vorn.Tests.B.Twin; write one of the full names"},
      {"an unknown action type", R"({"type": "Recordr"})", "$.objects[0].actions[1].type",
       "did you mean Vorn.Tests.Recorder?"},
      {"a connection to no node", R"({"type": "Recorder", "fields": {"OnExecuted": ["Nobody.Execute"]}})",
       "$.objects[0].actions[1].fields.OnExecuted[0]", "names no node 'Nobody' on this object"},
      {"an action that is not an object", R"("Recorder")", "$.objects[0].actions[1]",
       "expected an action {\"type\", \"name\", \"fields\"}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one trace and one log. Without clearing them, a result of an earlier case
    // could satisfy the checks of a later one.
    Trace().clear();
    world.LogLines().Clear();
    const auto issues = Load(R"({"name": "Graph",
      "components": [{"type": "StartHandler", "name": "Start", "fields": {"OnStart": ["Ok.Execute"]}}],
      "actions": [{"type": "Recorder", "name": "Ok", "fields": {"label": "ok"}}, )" +
                             c.entry + "]}");
    bool found = false;
    std::string all;
    for (const auto& issue : issues) {
      // One issue has to match in all three parts: the file, the exact path and a piece of the
      // message. The other issues are gathered in all for the failure text.
      found = found || (issue.file == "Hand.scene.json" && issue.path == c.path &&
                        issue.message.find(c.message) != std::string::npos);
      all += issue.Text() + "\n";
    }
    EXPECT_TRUE(found) << all;
    EXPECT_TRUE(world.LogLines().Contains("Hand.scene.json: " + c.path + ": "));
    // Stops before front() is called on an empty trace.
    ASSERT_FALSE(Trace().empty());
    // The start handler is connected to the valid action, so "ok" in first place shows that the
    // faulty neighbour did not stop the graph from loading and running.
    EXPECT_EQ(Trace().front(), "ok");
  }
  // An interface field that holds no reference stays empty.
  const auto issues = Load(R"({"name": "Odd", "components": [{"type": "Linker", "fields": {"input": 3}}]})");
  // Exactly one issue: the wrong value must not cause further reports. The assertion also guards
  // the reads of issues[0].
  ASSERT_EQ(issues.size(), 1u);
  EXPECT_EQ(issues[0].path, "$.objects[0].components[0].fields.input");
  EXPECT_NE(issues[0].message.find("an interface field holds a reference"), std::string::npos);
}

// A door whose start handler runs an action, with an axis its linker reads, and a panel.
const char* const Door = R"({"format": "vorn.template", "version": 1, "root": {"name": "Door",
  "components": [
    {"type": "StartHandler", "name": "Start", "fields": {"OnStart": ["Say.Execute"]}},
    {"id": 4, "type": "AxisSource", "fields": {"axis": 0.5}},
    {"type": "Linker", "fields": {"speed": 1, "inputObject": {"ref": 4}}}],
  "actions": [{"type": "Recorder", "name": "Say", "fields": {"label": "door"}}],
  "children": [{"name": "Panel", "transform": {"rotation": {"euler": [0, 90, 0]}},
                "components": [{"type": "Linker", "fields": {"speed": 2}}]}]}})";

TEST_F(ShortForm, AVariantCopiesExactlyAsItsFullyWrittenCopyDoes) {
  assets.LoadTemplate("Door", Door, "Door.template.json");
  // The variant edits inherited parts by name: Say gets a new label and a connection, and the
  // Panel's speed goes from 2 to 3. The inherited Linker with speed 1 is removed and one with
  // speed 5 is added, whose ref 4 names the AxisSource that comes from Door. Also is listed after
  // Say.
  auto* variant = assets.LoadTemplate("Gate", R"({"format": "vorn.template", "version": 1, "root": {
      "instance": "Door", "name": "Gate", "transform": {"position": {"x": 1, "y": 2, "z": 3}},
      "set": {"actions[Say].fields.label": "gate", "actions[Say].fields.OnExecuted": ["Also.Execute"],
              "children[Panel].components[Linker].fields.speed": 3},
      "remove": ["components[Linker]"],
      "components": [{"type": "Linker", "fields": {"speed": 5, "inputObject": {"ref": 4}}}],
      "actions": [{"type": "Recorder", "name": "Also", "fields": {"label": "also"}}]}})",
                                      "Gate.template.json");
  // The expected result written out by hand. Components and actions must be in the order the
  // variant produces, since the comparison is made on the written text.
  auto* written = assets.LoadTemplate("WrittenGate", R"({"format": "vorn.template", "version": 1, "root": {
      "name": "Gate", "transform": {"position": {"x": 1, "y": 2, "z": 3}},
      "components": [
        {"type": "StartHandler", "name": "Start", "fields": {"OnStart": ["Say.Execute"]}},
        {"id": 4, "type": "AxisSource", "fields": {"axis": 0.5}},
        {"type": "Linker", "fields": {"speed": 5, "inputObject": {"ref": 4}}}],
      "actions": [
        {"type": "Recorder", "name": "Say", "fields": {"label": "gate", "OnExecuted": ["Also.Execute"]}},
        {"type": "Recorder", "name": "Also", "fields": {"label": "also"}}],
      "children": [{"name": "Panel", "transform": {"rotation": {"euler": [0, 90, 0]}},
                    "components": [{"type": "Linker", "fields": {"speed": 3}}]}]}})",
                                      "WrittenGate.template.json");
  ASSERT_NE(variant, nullptr);
  ASSERT_NE(written, nullptr);
  for (const auto& issue : assets.Issues()) ADD_FAILURE() << issue.Text();

  SceneObject& fromVariant = Engine::Instantiate(*variant, world.GetScene());
  SceneObject& fromWritten = Engine::Instantiate(*written, world.GetScene());
  // The copies carry different GUIDs, so these are renamed before comparing. The indented dump
  // makes a difference easy to find in the failure output.
  const auto stored = [](SceneObject& copy) { return WithoutGuids(SceneFile::WriteObjects({&copy}).dump(2)); };
  EXPECT_EQ(stored(fromVariant), stored(fromWritten));
  world.Step();
  // Two copies run, and each must give "gate" and then "also". Their labels are the same, so the
  // trace does not tell which copy ran first.
  EXPECT_EQ(Trace(), (std::vector<std::string>{"gate", "also", "gate", "also"}));
}

TEST_F(ShortForm, EachInstanceInASceneRunsItsOwnGraph) {
  assets.LoadTemplate("Door", Door, "Door.template.json");
  // Two instances in one string, joined by a comma, which SceneOf places side by side in the
  // array. Each sets the label of its own Say action; a graph shared between them would show one
  // label twice.
  const auto issues = Load(R"({"instance": "Door", "name": "Front", "set": {"actions[Say].fields.label": "front"}},
      {"instance": "Door", "name": "Back", "set": {"actions[Say].fields.label": "back"}})");
  for (const auto& issue : issues) ADD_FAILURE() << issue.Text();
  EXPECT_EQ(Trace(), (std::vector<std::string>{"front", "back"}));
  auto* front = world.App().Find("Front");
  ASSERT_NE(front, nullptr);
  // Both instances come from a template that uses id 4. The reference must be resolved inside the
  // instance, so that Front's linker reads Front's axis and not Back's.
  EXPECT_EQ(front->GetComponent<Stored::Linker>()->inputObject.Get(), front->GetComponent<Stored::AxisSource>());
}

}  // namespace
}  // namespace Vorn::Testing
