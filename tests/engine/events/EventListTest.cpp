// Inspector event lists: configured calls by method name, then code listeners.
#include <gtest/gtest.h>

#include "engine/events/EventList.h"
#include "engine/json/Json.h"
#include "engine/runtime/Log.h"
#include "support/World.h"

namespace Vorn::Testing::Orm {
namespace {

using EventList = Engine::EventList<>;

// A call target that leaves its name in a trace when its method runs. The event list reaches Count
// by the name given in Reflect, and trace must be set first because Count dereferences it.
class Counter final : public Engine::Object {
 public:
  using Object::Object;
  std::vector<std::string>* trace = nullptr;
  void Count() { trace->push_back(Name() + ".Count"); }
  static void Reflect(Engine::Reflection::TypeBuilder<Counter>& t) {
    t.Name("Vorn.Testing.Orm.Counter").Base<Engine::Object>();
    t.Method<&Counter::Count>("Count");
  }
};

// Takes the object an event carries: changes it, or only looks at it.
class Eater final : public Engine::Object {
 public:
  using Object::Object;
  std::vector<std::string>* trace = nullptr;
  // Takes the object by non-const reference and calls back into it, so one event call leaves two
  // lines: the eater's own, then the food's.
  void Eat(Counter& food) {
    trace->push_back(Name() + ".Eat " + food.Name());
    food.Count();
  }
  void Weigh(const Counter& food) { trace->push_back(Name() + ".Weigh " + food.Name()); }
  static void Reflect(Engine::Reflection::TypeBuilder<Eater>& t) {
    t.Name("Vorn.Testing.Orm.Eater").Base<Engine::Object>();
    t.Method<&Eater::Eat>("Eat");
    t.Method<&Eater::Weigh>("Weigh");
  }
};

class EventListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& registry = Engine::Reflection::Registry::Global();
    // The registry is global and outlasts each test, while SetUp runs before every one, so a type
    // is added only if it is not there yet.
    if (!registry.Find<Counter>()) registry.Add<Counter>();
    if (!registry.Find<Eater>()) registry.Add<Eater>();
    // Both counters write to one trace, which makes the order of their calls visible.
    a.trace = b.trace = &trace;
  }
  Engine::ScopedLogCapture log;
  std::vector<std::string> trace;
  Counter a{"a"}, b{"b"};
  EventList list;
};

TEST_F(EventListTest, ConfiguredCallsRunInOrderBeforeCodeListeners) {
  // Added first yet expected last, so the result cannot come from the order of adding alone.
  // Calling b before a likewise shows that calls run in the order they were configured.
  list.AddListener(Engine::Callback::From([this] { trace.push_back("listener"); }));
  list.AddCall(b, "Count");
  list.AddCall(a, "Count");
  list.Invoke();
  EXPECT_EQ(trace, (std::vector<std::string>{"b.Count", "a.Count", "listener"}));
}

TEST_F(EventListTest, ACallWithoutATargetOrMethodIsSkippedAndAMissingMethodIsReported) {
  // Four entries follow: a destroyed target, an empty call, a misspelt method and a good one. The
  // first two are passed over without an error, the third leaves one, and the good entry at the
  // end shows that none of them stops the list.
  auto gone = std::make_unique<Counter>("gone");
  list.AddCall(*gone, "Count");
  gone.reset();
  list.calls.push_back({});
  list.AddCall(a, "Cuont");
  list.AddCall(b, "Count");
  list.Invoke();
  EXPECT_EQ(trace, (std::vector<std::string>{"b.Count"}));
  EXPECT_EQ(log->Texts(Engine::LogLevel::Error),
            std::vector<std::string>{"Event list call skipped: 'a' (Vorn.Testing.Orm.Counter) has no method 'Cuont'"});
}

TEST_F(EventListTest, AListThatCarriesAnObjectHandsThatVeryObjectToTheMethodsThatTakeIt) {
  Eater eater{"eater"};
  eater.trace = &trace;
  Engine::EventList<Counter&> eaten;
  eaten.AddCall(eater, "Eat");
  eaten.AddCall(eater, "Weigh");
  eaten.AddListener(
      Engine::Delegate<Counter&>::From([this](Counter& food) { trace.push_back("listener " + food.Name()); }));
  eaten.Invoke(a);
  // One Invoke traced: Eat writes its line and makes the food count, Weigh takes the same object
  // as const, and the code listener comes last.
  EXPECT_EQ(trace, (std::vector<std::string>{"eater.Eat a", "a.Count", "eater.Weigh a", "listener a"}));
  std::vector<Engine::Reflection::SettingProblem> problems;
  eaten.CheckSettings(problems);
  EXPECT_TRUE(problems.empty());

  // A list that carries another kind of object, or none, refuses the method.
  Engine::EventList<Eater&> other;
  other.AddCall(eater, "Eat");
  // CheckSettings appends to the vector it is given. It was empty after the first list, so this
  // list's problem is at index 0 and the next one's at index 1.
  other.CheckSettings(problems);
  list.AddCall(eater, "Weigh");
  list.CheckSettings(problems);
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].message.find("Vorn.Testing.Orm.Eater.Eat takes (Vorn.Testing.Orm.Counter), and the event "
                                     "carries (Vorn.Testing.Orm.Eater)"),
            std::string::npos)
      << problems[0].message;
  EXPECT_NE(problems[1].message.find("Eater.Weigh takes (Vorn.Testing.Orm.Counter), and the event carries nothing"),
            std::string::npos)
      << problems[1].message;
}

TEST_F(EventListTest, AListenerRemovedDuringInvokeStillRunsThisTimeOnly) {
  // Declared before it is assigned so that the lambda can capture it by reference and, when it
  // runs, remove the very callback it belongs to.
  Engine::Callback self;
  int calls = 0;
  self = Engine::Callback::From([&] {
    ++calls;
    list.RemoveListener(self);
  });
  list.AddListener(self);
  // This call runs the listener, which takes itself off the list while the list is being walked.
  // The second Invoke finds nothing to run, so the total stays at one.
  list.Invoke();
  list.Invoke();
  EXPECT_EQ(calls, 1);
}

TEST_F(EventListTest, OnlyTheConfiguredCallsAreStored) {
  list.AddCall(a, "Count");
  list.AddListener(Engine::Callback::From([] {}));
  const auto json = Engine::Json::Write(list);
  // One key only: the listener is code and has no stored form, so it must leave no trace in the
  // file.
  ASSERT_EQ(json.size(), 1u);
  ASSERT_EQ(json["calls"].size(), 1u);
  EXPECT_EQ(json["calls"][0]["methodName"], "Count");
}

}  // namespace
}  // namespace Vorn::Testing::Orm
