// Event lists as files hold them: the stored forms of the three lists this one replaced
// (the graph layer's target and method, the interface's target, component type and method,
// the game's number-carrying list), calls that take the event's arguments, and every entry
// that cannot run reported when the file is read, with its path and the closest name.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/events/EventList.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/SceneObject.h"
#include "engine/scene/SceneFile.h"
#include "support/World.h"

// Named after their namespaces, as every type without a Name() of its own.
namespace Vorn::Tests::Events {

// What the lists call: a method that takes nothing, one that takes a number, one that
// takes what no list here carries.
class Score final : public Engine::Component {
 public:
  // The two counters tell which method ran: Tap raises taps by one, Add raises points by the
  // number it receives.
  int taps = 0;
  int points = 0;
  void Tap() { ++taps; }
  void Add(std::int32_t amount) { points += amount; }
  // Takes a float, while the lists here carry nothing or a 32-bit integer, so it stands for a
  // signature that has to be refused.
  void Scale(float) {}
  static void Reflect(Engine::Reflection::TypeBuilder<Score>& t) {
    t.Base<Engine::Component>();
    t.Field("taps", &Score::taps);
    t.Field("points", &Score::points);
    // The order of registration is the order in which messages list the methods: "it has Tap, Add,
    // Scale".
    t.Method<&Score::Tap>("Tap");
    t.Method<&Score::Add>("Add");
    t.Method<&Score::Scale>("Scale");
  }
};

// A record with a list of its own, held in a list.
struct Slot {
  std::string label;
  Engine::EventList<> onPick;
  static void Reflect(Engine::Reflection::TypeBuilder<Slot>& t) {
    t.Field("label", &Slot::label);
    t.Field("onPick", &Slot::onPick);
  }
};

// Holds lists in the three places tested: one that carries nothing, one that carries a number, and
// one inside each record of a vector. The names given in Reflect are the keys in the JSON below
// and the steps of the paths in reported issues.
class Raiser final : public Engine::Component {
 public:
  Engine::EventList<> onTap;
  Engine::EventList<std::int32_t> onCount;
  std::vector<Slot> slots;
  static void Reflect(Engine::Reflection::TypeBuilder<Raiser>& t) {
    t.Base<Engine::Component>();
    t.Field("onTap", &Raiser::onTap);
    t.Field("onCount", &Raiser::onCount);
    t.Field("slots", &Raiser::slots);
  }
};

}  // namespace Vorn::Tests::Events

namespace Vorn::Testing {
namespace {

using Tests::Events::Raiser;
using Tests::Events::Score;

class StoredEventList : public WorldTest {
 protected:
  void SetUp() override {
    auto& registry = Engine::Reflection::Registry::Global();
    // The three types are added together, so finding Score means that the other two are in the
    // global registry as well.
    if (registry.Find<Score>()) return;
    registry.Add<Score>();
    registry.Add<Tests::Events::Slot>();
    registry.Add<Raiser>();
  }

  // A scene of one object holding a Score (id 2) and a Raiser with `fields`, brought to life.
  Engine::SceneObject& Load(const std::string& fields) {
    // `fields` is pasted in as raw JSON, so it has to be a complete object. The result stays in a
    // member because the tests read its issues after the objects have moved into the scene. Each
    // Load replaces the previous result.
    loaded = Engine::SceneFile::ReadScene(
        R"({"format": "vorn.scene", "objects": [{"id": 1, "name": "Board", "components": [
            {"id": 2, "type": "Vorn.Tests.Events.Score"},
            {"id": 3, "type": "Vorn.Tests.Events.Raiser", "fields": )" +
            fields + "}]}]}",
        "Board.scene.json");
    EXPECT_EQ(loaded.roots.size(), 1u);
    // A failed EXPECT does not end the test, so at() is used: with no root it throws instead of
    // reading past the end. The scene takes ownership, and the caller gets a reference.
    return world.GetScene().Add(std::move(loaded.roots.at(0)));
  }

  // Takes a path relative to the Raiser's fields, as it is the second component in the JSON, and
  // matches it in full. With no issue there it returns an empty string, in which a search for
  // expected text fails.
  std::string IssueAt(const std::string& below) const {
    for (const auto& issue : loaded.issues) {
      if (issue.path == "$.objects[0].components[1].fields." + below) return issue.message;
    }
    return "";
  }
  std::string AllIssues() const {
    std::string all;
    for (const auto& issue : loaded.issues) all += issue.Text() + "\n";
    return all;
  }

  Engine::LoadedObjects loaded;
};

TEST_F(StoredEventList, TheStoredFormsOfTheThreeOldListsLoadAndRun) {
  struct Case {
    const char* what;
    const char* fields;
    int taps;
  };
  // The second case expects two taps because it has two calls: one names the object and a
  // component type, the other targets the component directly and leaves the type empty. In the
  // third the list carries a number, yet Tap takes nothing and still runs.
  const Case cases[] = {
      {"the graph layer's list: a target and a method",
       R"({"onTap": {"calls": [{"target": {"ref": 2}, "methodName": "Tap"}]}})", 1},
      {"the interface's list: the target's object, a component type and a method",
       R"({"onTap": {"calls": [{"target": {"ref": 1}, "componentType": "Vorn.Tests.Events.Score",
                                "methodName": "Tap"}, {"target": {"ref": 2}, "componentType": "",
                                "methodName": "Tap"}]}})",
       2},
      {"the game's list of a number: its calls name methods that take nothing",
       R"({"onCount": {"calls": [{"target": {"ref": 2}, "methodName": "Tap"}]}})", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine::SceneObject& board = Load(c.fields);
    EXPECT_TRUE(loaded.issues.empty()) << AllIssues();
    auto* raiser = board.GetComponent<Raiser>();
    std::vector<std::int32_t> heard;
    // The listener is added in every case, so 7 is heard even where onCount has no stored calls.
    raiser->onCount.AddListener(Engine::Delegate<std::int32_t>::From([&](std::int32_t n) { heard.push_back(n); }));
    raiser->onTap.Invoke();
    raiser->onCount.Invoke(7);
    EXPECT_EQ(board.GetComponent<Score>()->taps, c.taps);
    EXPECT_EQ(heard, std::vector<std::int32_t>{7}) << "code listeners hear the number after the calls";
    EXPECT_TRUE(world.LogLines().Texts(Engine::LogLevel::Error).empty());
    // The next case loads the same ids again and expects its taps to start from zero. The board
    // also has to go before `heard`, which its listener holds by reference.
    world.App().DestroyImmediate(board);
  }
}

TEST_F(StoredEventList, AMethodThatTakesTheEventsNumberReceivesItAndOneThatTakesOtherArgumentsIsRefused) {
  // Five entries, two of them wrong: onTap carries nothing for Add, and onCount carries an integer
  // where Scale takes a float. Both are reported on loading, before anything is invoked.
  Engine::SceneObject& board = Load(R"({
      "onTap": {"calls": [{"target": {"ref": 2}, "methodName": "Add"}, {"target": {"ref": 2}, "methodName": "Tap"}]},
      "onCount": {"calls": [{"target": {"ref": 2}, "methodName": "Add"}, {"target": {"ref": 2}, "methodName": "Scale"},
                            {"target": {"ref": 2}, "methodName": "Add"}]}})");
  EXPECT_NE(IssueAt("onTap.calls[0].methodName")
                .find("Vorn.Tests.Events.Score.Add takes (int), and the event carries nothing; the entry will not run"),
            std::string::npos)
      << AllIssues();
  EXPECT_NE(IssueAt("onCount.calls[1].methodName").find("Score.Scale takes (float), and the event carries (int)"),
            std::string::npos)
      << AllIssues();
  EXPECT_EQ(loaded.issues.size(), 2u) << AllIssues();

  auto* raiser = board.GetComponent<Raiser>();
  auto* score = board.GetComponent<Score>();
  // The number reaches Add twice, 5 + 5 = 10, with the refused Scale skipped between the two.
  raiser->onCount.Invoke(5);
  EXPECT_EQ(score->points, 10) << "both good entries received the number";
  raiser->onTap.Invoke();
  EXPECT_EQ(score->taps, 1) << "the entry that cannot run is skipped, the next one runs";
  EXPECT_EQ(score->points, 10);
  // The entry reported on loading is reported again in the log when the list runs and skips it.
  EXPECT_TRUE(world.LogLines().Contains("Event list call skipped: Vorn.Tests.Events.Score.Add takes (int)"));
  EXPECT_EQ(raiser->onTap.calls.size(), 2u) << "entries stay as written";
}

TEST_F(StoredEventList, AnEntryThatCannotRunIsReportedAtItsPathWithTheClosestName) {
  // `path` is relative to the Raiser's fields, as IssueAt expects, and `message` is only a part of
  // the text to look for.
  struct Case {
    const char* what;
    const char* fields;
    const char* path;
    const char* message;
  };
  // The path ends at the key that is wrong: methodName, componentType or target. In the last case
  // it also carries the index of the record, slots[1], since the first record has no calls and
  // gives no issue.
  const Case cases[] = {
      {"a method of the target itself", R"({"onTap": {"calls": [{"target": {"ref": 2}, "methodName": "Tpa"}]}})",
       "onTap.calls[0].methodName",
       "'Board' (Vorn.Tests.Events.Score) has no method 'Tpa'; it has Tap, Add, Scale; did you mean Tap?"},
      {"a method of a component named by its type",
       R"({"onCount": {"calls": [{"target": {"ref": 1}, "componentType": "Vorn.Tests.Events.Score",
                                  "methodName": "Ad"}]}})",
       "onCount.calls[0].methodName", "Vorn.Tests.Events.Score has no callable method 'Ad'; it has Tap, Add, Scale"},
      {"a component type",
       R"({"onTap": {"calls": [{"target": {"ref": 1}, "componentType": "Vorn.Tests.Events.Scroe",
                                "methodName": "Tap"}]}})",
       "onTap.calls[0].componentType", "did you mean Vorn.Tests.Events.Score?"},
      {"no target", R"({"onTap": {"calls": [{"target": null, "methodName": "Tap"}]}})", "onTap.calls[0].target",
       "no target is set"},
      {"a list in a record held in a list",
       R"({"slots": [{"label": "A"}, {"label": "B", "onPick": {"calls": [{"target": {"ref": 2},
                                                                         "methodName": "Tab"}]}}]})",
       "slots[1].onPick.calls[0].methodName", "did you mean Tap?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine::SceneObject& board = Load(c.fields);
    const std::string message = IssueAt(c.path);
    EXPECT_NE(message.find(c.message), std::string::npos) << AllIssues();
    // Exactly one issue for each mistake: an unknown component type or a missing target must not
    // bring a second complaint about the method.
    EXPECT_EQ(loaded.issues.size(), 1u) << AllIssues();
    // Written as a negated "or" so that issues[0] is read only when there is one. Both an empty
    // list and another file name fail the check.
    EXPECT_FALSE(loaded.issues.empty() || loaded.issues[0].file != "Board.scene.json");
    world.App().DestroyImmediate(board);
  }
}

}  // namespace
}  // namespace Vorn::Testing
