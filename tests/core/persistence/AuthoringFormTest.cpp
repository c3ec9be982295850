// The hand-written form of graphs in scene and template files: nested action data, node
// names and "Node.Port" connections become the stored form, and a bad name costs only
// its own connection.

#include <string>

#include <gtest/gtest.h>

#include "core/base/CoreEntity.h"
#include "core/persistence/AuthoringForm.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/runtime/Scene.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneFile.h"
#include "support/TestNodes.h"
#include "support/World.h"

namespace Vorn::Testing {
namespace {

using Core::Persistence::AuthoringForm;
using Engine::LoadIssue;
using Engine::SceneFile;
using Engine::Json::Value;

// A start handler named Start, then actions First and Second (test recorders), with the
// connections given.
std::string Scene(const std::string& startTargets, const std::string& firstTargets, const std::string& extra = "") {
  // Both target arguments are pasted in as raw JSON, so a caller may pass a bare array or an
  // object with a "Connections" member. The extra text lands straight after the second action, so
  // it has to bring its own leading comma.
  return R"({"format": "vorn.scene", "version": 1, "name": "Hand", "objects": [{
    "name": "Graph",
    "components": [
      {"type": "Vorn.Core.Components.StartHandler", "name": "Start", "fields": {"OnStart": )" +
         startTargets + R"(}},
      {"type": "Vorn.Core.Base.CoreEntity", "fields": {"_serializedActions": [
        {"NodeTypeName": "Vorn.Tests.Recorder", "name": "First",
         "SerializedData": {"label": "first", "OnExecuted": )" +
         firstTargets + R"(}},
        {"NodeTypeName": "Vorn.Tests.Recorder", "name": "Second", "SerializedData": {"label": "second"}})" +
         extra + R"(
      ]}}
    ]}]})";
}

class Authoring : public WorldTest {
 protected:
  // The tests compare the whole trace, so it must start empty.
  Authoring() { Trace().clear(); }

  std::vector<LoadIssue> Load(const std::string& text) {
    std::vector<LoadIssue> issues;
    // Problems in the text come back as issues, and the step that follows lets the start handler
    // fire. One step carries the run through the whole chain, so a test can read Trace() as soon
    // as this returns.
    SceneFile::LoadScene(world.App(), text, "Hand.scene.json", {}, &issues);
    world.Step();
    return issues;
  }
};

TEST_F(Authoring, NamedNodesAndNameConnectionsWireLikeTheStoredForm) {
  // The handler's targets are a bare array and First's are an object with "Connections", so one
  // run covers both spellings.
  const auto issues = Load(Scene(R"(["First.Execute"])", R"({"Connections": ["Second.Execute"]})"));
  // The streamed text is evaluated only when the expectation fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(issues.empty()) << issues.front().Text();
  EXPECT_EQ(Trace(), (std::vector<std::string>{"first", "second"}));
}

TEST_F(Authoring, TheConvertedFormIsTheStoredForm) {
  Value document = Value::parse(Scene(R"(["First.Execute"])", R"(["Second.Execute"])"));
  std::vector<LoadIssue> issues;
  // Convert rewrites the document in place and needs no scene, so the result can be examined
  // member by member.
  AuthoringForm::Convert(document, "Hand.scene.json", issues);
  ASSERT_TRUE(issues.empty());
  const Value& components = document["objects"][0]["components"];
  EXPECT_FALSE(components[0].contains("name"));
  const Value& actions = components[1]["fields"]["_serializedActions"];
  // An action's nested data turns into a string holding JSON, which is why it is parsed a second
  // time below. A component's fields stay ordinary JSON, as the OnStart check shows.
  ASSERT_TRUE(actions[0]["SerializedData"].is_string());
  EXPECT_FALSE(actions[0].contains("name"));
  const Value first = Value::parse(actions[0]["SerializedData"].get<std::string>());
  const Value second = Value::parse(actions[1]["SerializedData"].get<std::string>());
  EXPECT_EQ(first["Execute"]["_parentID"], first["_nodeID"]);
  // A stored connection is the pair of the target's node identifier and port identifier. The
  // authored names are gone by now, so these two must match what was given to Second.
  EXPECT_EQ(first["OnExecuted"]["Connections"][0]["_parentID"], second["_nodeID"]);
  EXPECT_EQ(first["OnExecuted"]["Connections"][0]["_portID"], second["Execute"]["_portID"]);
  EXPECT_EQ(components[0]["fields"]["OnStart"]["Connections"][0]["_portID"], first["Execute"]["_portID"]);
}

TEST_F(Authoring, AStoredFormFilePassesUnchanged) {
  const std::string stored = R"({"format": "vorn.scene", "objects": [{"name": "A", "components": [
    {"type": "Vorn.Core.Base.CoreEntity", "fields": {"_serializedActions": [
      {"NodeTypeName": "Vorn.Tests.Recorder", "SerializedData": "{\"label\":\"x\"}"}]}}]}]})";
  Value document = Value::parse(stored);
  // The copy has to be taken before Convert, which works on the document itself.
  const Value before = document;
  std::vector<LoadIssue> issues;
  AuthoringForm::Convert(document, "A.scene.json", issues);
  EXPECT_TRUE(issues.empty());
  EXPECT_EQ(document, before);
}

TEST_F(Authoring, ABadConnectionIsReportedWithFilePathAndNameAndTheRestLoads) {
  // The path follows the authored nesting: components[1] is the entity and _serializedActions[0]
  // is First. The bad connection comes first in its array, hence the "[0]" added below.
  const std::string firstPath = "$.objects[0].components[1].fields._serializedActions[0].SerializedData.OnExecuted";
  struct Case {
    std::string connection;
    std::string message;
  };
  // A near miss gets a suggestion, while a name close to nothing gets the list of named nodes.
  // That list is alphabetical: Start comes last although the file names it first.
  const Case cases[] = {
      {"Secnod.Execute", "'Secnod.Execute' names no node 'Secnod' on this object; did you mean Second?"},
      {"Nobody.Execute", "names no node 'Nobody' on this object; its named nodes: First, Second, Start"},
      {"Second.Exeute", "node 'Second' (Vorn.Tests.Recorder) has no input port 'Exeute'; did you mean Execute?"},
      {"Second.OnExecuted", "'OnExecuted' of node 'Second' is an output port"},
      {"Second", "'Second' is not a connection: write \"NodeName.PortName\""},
  };
  for (const Case& c : cases) {
    // Each case loads into the same world, so the trace and log of the case before must not
    // satisfy its checks.
    Trace().clear();
    world.LogLines().Clear();
    const auto issues = Load(Scene(R"(["First.Execute"])", "[\"" + c.connection + "\", \"Second.Execute\"]"));
    ASSERT_EQ(issues.size(), 1u) << c.connection;
    EXPECT_EQ(issues[0].file, "Hand.scene.json");
    EXPECT_EQ(issues[0].path, firstPath + "[0]") << c.connection;
    EXPECT_NE(issues[0].message.find(c.message), std::string::npos) << issues[0].message;
    EXPECT_TRUE(world.LogLines().Contains("Hand.scene.json: " + firstPath + "[0]: "));
    // The good connection after the bad one still runs.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"first", "second"})) << c.connection;
  }
}

TEST_F(Authoring, ASecondNodeOfOneNameIsReportedAndConnectionsNameTheFirst) {
  const auto issues = Load(Scene(R"(["First.Execute"])", R"(["Second.Execute"])",
                                 R"(, {"NodeTypeName": "Vorn.Tests.Recorder", "name": "Second",
                                        "SerializedData": {"label": "impostor"}})"));
  // The extra action is the third entry, so the issue points at index 2 and at its name.
  // "impostor" stays out of the trace because Second.Execute resolves to the earlier node.
  ASSERT_EQ(issues.size(), 1u);
  EXPECT_EQ(issues[0].path, "$.objects[0].components[1].fields._serializedActions[2].name");
  EXPECT_NE(issues[0].message.find("'Second' is used twice"), std::string::npos);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"first", "second"}));
}

TEST_F(Authoring, AnUnknownActionTypeGetsASuggestion) {
  const auto issues =
      Load(Scene(R"(["First.Execute"])", "[]", R"(, {"NodeTypeName": "Vorn.Tests.Recordr", "name": "Third"})"));
  // More than one issue is allowed here; only the first is examined. First has an empty target
  // list, so the trace ends with it.
  ASSERT_FALSE(issues.empty());
  EXPECT_EQ(issues[0].path, "$.objects[0].components[1].fields._serializedActions[2].NodeTypeName");
  EXPECT_NE(issues[0].message.find("did you mean Vorn.Tests.Recorder?"), std::string::npos) << issues[0].message;
  EXPECT_EQ(Trace(), (std::vector<std::string>{"first"}));
}

TEST_F(Authoring, TemplatesAcceptTheFormToo) {
  Engine::AssetDatabase assets;
  auto* root = assets.LoadTemplate("Hand", R"({"format": "vorn.template", "root": {"name": "T", "components": [
      {"type": "Vorn.Core.Components.StartHandler", "fields": {"OnStart": ["Only.Execute"]}},
      {"type": "Vorn.Core.Base.CoreEntity", "fields": {"_serializedActions": [
        {"NodeTypeName": "Vorn.Tests.Recorder", "name": "Only", "SerializedData": {"label": "only"}}]}}]}})",
                                   "Hand.template.json");
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(assets.Issues().empty());
  // The trace ends up with a single "only", so loading the template did not run the graph; the
  // instantiated copy did.
  Engine::Instantiate(*root, world.GetScene());
  world.Step();
  EXPECT_EQ(Trace(), (std::vector<std::string>{"only"}));
}

}  // namespace
}  // namespace Vorn::Testing
