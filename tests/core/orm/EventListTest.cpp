// Inspector event lists: configured calls by method name, then code listeners.
#include <gtest/gtest.h>

#include "core/base/EventList.h"
#include "engine/json/Json.h"
#include "engine/runtime/Log.h"
#include "support/World.h"

namespace Vorn::Testing::Orm {
namespace {

using Core::Base::EventList;

// A target for configured calls, which find their method through reflection. Each hit records the
// object's name, so the trace tells apart two counters with the same method.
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

class EventListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The registry outlives each test, and this runs before every one of them, so the type is
    // added only if it is not there yet.
    auto& registry = Engine::Reflection::Registry::Global();
    if (!registry.Find<Counter>()) registry.Add<Counter>();
    a.trace = b.trace = &trace;
  }
  Engine::ScopedLogCapture log;
  std::vector<std::string> trace;
  Counter a{"a"}, b{"b"};
  EventList list;
};

TEST_F(EventListTest, ConfiguredCallsRunInOrderBeforeCodeListeners) {
  // Added first but expected last: the kind of call decides the order, and within the configured
  // calls the order of adding does.
  list.AddListener(Engine::Callback::From([this] { trace.push_back("listener"); }));
  list.AddCall(b, "Count");
  list.AddCall(a, "Count");
  list.Invoke();
  EXPECT_EQ(trace, (std::vector<std::string>{"b.Count", "a.Count", "listener"}));
}

TEST_F(EventListTest, ACallWithoutATargetOrMethodIsSkippedAndAMissingMethodIsReported) {
  auto gone = std::make_unique<Counter>("gone");
  list.AddCall(*gone, "Count");
  // The target dies while its call stays in the list, so Invoke meets a dead target, then an empty
  // call, and passes over both silently. Only the misspelt name on a live target is logged, and
  // the call after it still runs.
  gone.reset();
  list.calls.push_back({});
  list.AddCall(a, "Cuont");
  list.AddCall(b, "Count");
  list.Invoke();
  EXPECT_EQ(trace, (std::vector<std::string>{"b.Count"}));
  EXPECT_EQ(log->Texts(Engine::LogLevel::Error),
            std::vector<std::string>{"Event list call skipped: 'a' (Vorn.Testing.Orm.Counter) has no method 'Cuont'"});
}

TEST_F(EventListTest, AListenerRemovedDuringInvokeStillRunsThisTimeOnly) {
  Engine::Callback self;
  int calls = 0;
  self = Engine::Callback::From([&] {
    ++calls;
    list.RemoveListener(self);
  });
  list.AddListener(self);
  list.Invoke();
  list.Invoke();
  EXPECT_EQ(calls, 1);
}

TEST_F(EventListTest, OnlyTheConfiguredCallsAreStored) {
  // One call and one code listener go in, but the JSON has a single member, calls, with one entry.
  list.AddCall(a, "Count");
  list.AddListener(Engine::Callback::From([] {}));
  const auto json = Engine::Json::Write(list);
  ASSERT_EQ(json.size(), 1u);
  ASSERT_EQ(json["calls"].size(), 1u);
  EXPECT_EQ(json["calls"][0]["methodName"], "Count");
}

}  // namespace
}  // namespace Vorn::Testing::Orm
