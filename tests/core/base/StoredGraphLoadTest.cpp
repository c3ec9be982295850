// What an entity read from a file reports about its stored graph, with the file and the
// place: members its actions do not have, values outside their ranges (which keep their
// defaults while the rest of the action loads), two nodes with one id, and chains that
// lead back into themselves; and what it leaves alone when the graph only loops later.

#include <gtest/gtest.h>

#include "core/actions/Delay.h"
#include "core/base/CoreEntity.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneFile.h"
#include "support/World.h"

using namespace Vorn;
using Engine::SceneFile;

namespace {

// Reads scenes from JSON strings and checks the issues that loading reports for an entity's stored
// actions. SceneWith and Entity supply the surrounding JSON, so a test writes only its actions and
// the expected paths lead to the first component of the first object. The file name given to
// ReadScene comes back in the reports. Besides the reports, the tests check that the sound parts
// still load and that copying an entity does not report its problems again.
std::string SceneWith(const std::string& components) {
  return R"({"format": "vorn.scene", "version": 1, "name": "S", "objects": [{"name": "Board", "components": [)" +
         components + "]}]}";
}

// The text lands between the array's brackets, so several actions are passed as one string with
// commas between them. Their order there gives the index seen in the reported paths.
std::string Entity(const std::string& actions) {
  return R"({"type": "Vorn.Core.Base.CoreEntity", "fields": {"_serializedActions": [)" + actions + "]}}";
}

// Joins each issue as "file path: message", so one comparison covers all three parts as well as
// the number and order of issues.
std::vector<std::string> Texts(const std::vector<Engine::LoadIssue>& issues) {
  std::vector<std::string> texts;
  for (const auto& issue : issues) texts.push_back(issue.file + " " + issue.path + ": " + issue.message);
  return texts;
}

class StoredGraphLoad : public Testing::WorldTest {};

TEST_F(StoredGraphLoad, AnActionsUnknownMemberAndRefusedValueAreNamedAndTheRestOfItLoads) {
  // One member is misspelt, one is out of range and the last is valid. The valid one stands after
  // the bad ones, so it is set only if loading carries on past them.
  const auto loaded = SceneFile::ReadScene(
      SceneWith(Entity(R"({"NodeTypeName": "Vorn.Core.Actions.Delay", "SerializedData": {"DelaiTime": 20,
          "RandomRange": -1, "UseUnscaledTime": true}})")),
      "Board.scene.json");
  const std::string at = "Board.scene.json $.objects[0].components[0].fields._serializedActions[0].SerializedData";
  // The order matters in this comparison: the refused value comes before the unknown member,
  // although the JSON has them the other way round.
  EXPECT_EQ(Texts(loaded.issues),
            (std::vector<std::string>{
                at + ".RandomRange: expected a number 0 or more, found -1; it keeps 0.0",
                at + ".DelaiTime: 'DelaiTime' is not a field of Vorn.Core.Actions.Delay; did you mean DelayTime?; it "
                     "is ignored"}));
  auto* entity = loaded.roots.at(0)->GetComponent<Core::Base::CoreEntity>();
  ASSERT_EQ(entity->Actions().size(), 1u) << "the action is not skipped for one bad member";
  // A cast to a reference throws if the stored type name produced another kind of action, so a
  // wrong type fails the test here.
  const auto& delay = dynamic_cast<const Core::Actions::Delay&>(*entity->Actions()[0]);
  EXPECT_TRUE(delay.UseUnscaledTime);
  EXPECT_EQ(delay.RandomRange, 0.0f);
  EXPECT_TRUE(world.LogLines().Contains(
      "Board.scene.json: $.objects[0].components[0].fields._serializedActions[0].SerializedData.DelaiTime: "))
      << "and the log names the place too";
}

TEST_F(StoredGraphLoad, TwoNodesWithOneIdAreReportedAtTheSecond) {
  const auto loaded = SceneFile::ReadScene(
      SceneWith(Entity(R"({"NodeTypeName": "Vorn.Tests.Recorder", "SerializedData": {"_nodeID": "same"}},
                          {"NodeTypeName": "Vorn.Tests.Recorder", "SerializedData": {"_nodeID": "same"}})")),
      "Board.scene.json");
  ASSERT_EQ(loaded.issues.size(), 1u);
  // Index 1 is the second node. The first keeps the id, and connections by that id go to it.
  EXPECT_EQ(loaded.issues[0].path, "$.objects[0].components[0].fields._serializedActions[1].SerializedData._nodeID");
  EXPECT_EQ(loaded.issues[0].message,
            "the node id 'same' of Recorder (_serializedActions[1]) is also the id of Recorder (_serializedActions[0]) "
            "on 'Board'; connections to it reach only the first");
}

TEST_F(StoredGraphLoad, AChainThatComesBackThroughExecuteIsReportedOnceWithItsNodes) {
  struct Case {
    const char* what;
    std::string actions;
    std::string chain;  // empty: nothing to report
  };
  // Connections name their target as "name.port". In the first row A leads to B and B back to A,
  // so the expected chain has three entries: the start is written again at the end to show where
  // the ring closes.
  const Case cases[] = {
      {"two actions in a ring",
       R"({"NodeTypeName": "Vorn.Tests.Recorder", "name": "A", "SerializedData": {"OnExecuted": ["B.Execute"]}},
          {"NodeTypeName": "Vorn.Tests.Recorder", "name": "B", "SerializedData": {"OnExecuted": ["A.Execute"]}})",
       "Recorder (_serializedActions[0]) → Recorder (_serializedActions[1]) → Recorder (_serializedActions[0])"},
      {"an action into itself",
       R"({"NodeTypeName": "Vorn.Tests.Recorder", "name": "A", "SerializedData": {"OnExecuted": ["A.Execute"]}})",
       "Recorder (_serializedActions[0]) → Recorder (_serializedActions[0])"},
      // A Delay's Call only arms it: the ring goes on a frame later, as a timer should.
      {"a timer that starts itself again",
       R"({"NodeTypeName": "Vorn.Core.Actions.Delay", "name": "T",
           "SerializedData": {"DelayTime": 1, "OnTimeElapsed": ["T.Call", "Log.Execute"]}},
          {"NodeTypeName": "Vorn.Tests.Recorder", "name": "Log", "SerializedData": {}})",
       ""},
      {"a chain that ends",
       R"({"NodeTypeName": "Vorn.Tests.Recorder", "name": "A", "SerializedData": {"OnExecuted": ["B.Execute"]}},
          {"NodeTypeName": "Vorn.Tests.Recorder", "name": "B", "SerializedData": {}})",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto loaded = SceneFile::ReadScene(SceneWith(Entity(c.actions)), "Board.scene.json");
    if (c.chain.empty()) {
      // The text after the check is evaluated only when the check fails, so front() is not called
      // on an empty list.
      EXPECT_TRUE(loaded.issues.empty()) << Texts(loaded.issues).front();
      continue;
    }
    ASSERT_EQ(loaded.issues.size(), 1u) << Texts(loaded.issues).back();
    // A ring could be entered at either of its nodes. The report belongs to the connection leaving
    // the first action in the list, and there is one report per ring, not one per node.
    EXPECT_EQ(loaded.issues[0].path,
              "$.objects[0].components[0].fields._serializedActions[0].SerializedData.OnExecuted.Connections[0]");
    // The semicolon is part of the search so that a chain with further nodes after the expected
    // ones does not match.
    EXPECT_NE(loaded.issues[0].message.find("comes back to where it started on 'Board': " + c.chain + ";"),
              std::string::npos)
        << loaded.issues[0].message;
  }
}

// A copy is made from what live actions held: nothing is judged or reported again.
TEST_F(StoredGraphLoad, ACopyOfALoadedEntityIsReadWithoutReports) {
  // The action leads into itself, which is known to be reported on loading. Without such a
  // problem, a silent copy would prove nothing.
  auto loaded =
      SceneFile::ReadScene(SceneWith(Entity(R"({"NodeTypeName": "Vorn.Tests.Recorder", "name": "A", "SerializedData":
          {"OnExecuted": ["A.Execute"]}})")),
                           "Board.scene.json");
  ASSERT_EQ(loaded.issues.size(), 1u);
  // Loading has already written to the log, so it is cleared to leave only what the copy adds.
  world.LogLines().Clear();
  auto copy = Engine::CopyInert(*loaded.roots[0]);
  EXPECT_EQ(copy->GetComponent<Core::Base::CoreEntity>()->Actions().size(), 1u);
  EXPECT_TRUE(world.LogLines().Texts(Engine::LogLevel::Error).empty())
      << world.LogLines().Texts(Engine::LogLevel::Error).front();
}

}  // namespace
