// Comparable callbacks and listener lists: the snapshot rule under additions, removals
// and re-entrant firing, duplicate registrations, and a listener that throws.
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/runtime/Callback.h"

using namespace Vorn::Engine;

namespace {

// Writes its name to a trace it does not own. The two methods have the same signature, so
// callbacks to one target can differ by method alone.
struct Target {
  std::vector<std::string>* trace;
  std::string name;
  void Hit() { trace->push_back(name); }
  void Other() { trace->push_back(name + " other"); }
};

// The callbacks are bound to the fixture's own targets by plain pointer, so the targets have to
// stay in place for as long as the list may fire.
class CallbackListTest : public ::testing::Test {
 protected:
  std::vector<std::string> trace;
  Target a{&trace, "a"}, b{&trace, "b"}, c{&trace, "c"};
  CallbackList list;
  Callback A = Callback::Bind<&Target::Hit>(&a);
  Callback B = Callback::Bind<&Target::Hit>(&b);
  Callback C = Callback::Bind<&Target::Hit>(&c);
};

}  // namespace

TEST(Delegate, EqualityIsSameTargetAndSameMethod) {
  std::vector<std::string> trace;
  Target a{&trace, "a"}, b{&trace, "b"};
  // Two separate bindings compare equal, so a listener can be removed with a freshly made callback
  // and no handle has to be kept.
  EXPECT_EQ(Callback::Bind<&Target::Hit>(&a), Callback::Bind<&Target::Hit>(&a));
  EXPECT_FALSE(Callback::Bind<&Target::Hit>(&a) == Callback::Bind<&Target::Hit>(&b));
  EXPECT_FALSE(Callback::Bind<&Target::Hit>(&a) == Callback::Bind<&Target::Other>(&a));

  Callback lambda = Callback::From([&] { trace.push_back("lambda"); });
  Callback copy = lambda;
  EXPECT_EQ(lambda, copy);
  // The same code wrapped a second time is a different callback. Only copies of one From result
  // are equal, so whoever wants to remove a lambda must keep the callback it was added with.
  EXPECT_FALSE(lambda == Callback::From([&] { trace.push_back("lambda"); }));
  copy();
  EXPECT_EQ(trace, std::vector<std::string>{"lambda"});
  EXPECT_FALSE(Callback{});
}

TEST(Delegate, ASharedTargetLivesAsLongAsTheDelegate) {
  std::vector<std::string> trace;
  Callback held;
  {
    auto target = std::make_shared<Target>(Target{&trace, "shared"});
    held = Callback::BindShared<&Target::Hit>(target);
  }
  // The block above has released the only other owner, so this call reaches a live target only
  // because the delegate holds a share of it.
  held();
  EXPECT_EQ(trace, std::vector<std::string>{"shared"});
}

TEST(Delegate, PassesArguments) {
  int sum = 0;
  DelegateList<int, int> list;
  list.Add(Delegate<int, int>::From([&](int x, int y) { sum += x * y; }));
  list.Add(Delegate<int, int>::From([&](int x, int y) { sum += x + y; }));
  list.Invoke(3, 4);
  // 3 * 4 from the first listener plus 3 + 4 from the second.
  EXPECT_EQ(sum, 19);
}

TEST_F(CallbackListTest, InvokeRunsListenersInTheOrderAdded) {
  list.Invoke();  // empty: nothing happens
  list.Add(B);
  list.Add(A);
  list.Add(C);
  list.Invoke();
  EXPECT_EQ(trace, (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_EQ(list.Count(), 3u);
}

TEST_F(CallbackListTest, AListenerAddedDuringInvokeRunsFromTheNextInvoke) {
  list.Add(A);
  list.Add(Callback::From([&] {
    // The first Invoke finds three listeners and adds C as the fourth. From then on the guard is
    // false, so C is added once and not on every Invoke.
    if (list.Count() < 4) list.Add(C);
  }));
  list.Add(B);
  list.Invoke();
  EXPECT_EQ(trace, (std::vector<std::string>{"a", "b"}));
  trace.clear();
  list.Invoke();
  EXPECT_EQ(trace, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(CallbackListTest, AListenerRemovedDuringInvokeStillRunsInThatInvoke) {
  list.Add(A);
  list.Add(Callback::From([&] { list.Remove(C); }));
  list.Add(C);
  list.Invoke();
  EXPECT_EQ(trace, (std::vector<std::string>{"a", "c"}));
  trace.clear();
  list.Invoke();
  EXPECT_EQ(trace, std::vector<std::string>{"a"});
}

TEST_F(CallbackListTest, AListenerThatRemovesItselfDoesNotStopTheLaterOnes) {
  // Declared before it is assigned so that the lambda can refer to it. By the time the listener
  // runs, `self` equals the registered copy, and Remove finds it.
  Callback self;
  self = Callback::From([&] {
    trace.push_back("self");
    list.Remove(self);
  });
  list.Add(self);
  list.Add(A);
  list.Add(B);
  list.Invoke();
  EXPECT_EQ(trace, (std::vector<std::string>{"self", "a", "b"}));
  trace.clear();
  list.Invoke();
  EXPECT_EQ(trace, (std::vector<std::string>{"a", "b"}));
}

TEST_F(CallbackListTest, ADuplicateRunsTwiceAndRemoveTakesTheMostRecentRegistration) {
  list.Add(A);
  list.Add(B);
  list.Add(A);
  list.Invoke();
  EXPECT_EQ(trace, (std::vector<std::string>{"a", "b", "a"}));
  trace.clear();

  // From a, b, a the last one goes, leaving a, b. Taking the first instead would leave b, a, which
  // the trace below would show.
  EXPECT_TRUE(list.Remove(A));
  list.Invoke();
  EXPECT_EQ(trace, (std::vector<std::string>{"a", "b"})) << "the earlier registration keeps its place";
  trace.clear();

  EXPECT_TRUE(list.Remove(A));
  EXPECT_FALSE(list.Remove(A)) << "removing what is not there changes nothing";
  EXPECT_FALSE(list.Remove(C));
  list.Invoke();
  EXPECT_EQ(trace, std::vector<std::string>{"b"});
}

TEST_F(CallbackListTest, AReentrantInvokeOfTheSameListUsesItsOwnSnapshot) {
  int depth = 0;
  list.Add(A);
  list.Add(Callback::From([&] {
    // Only the outermost run adds and fires again; without the depth count the listener would call
    // itself without end.
    if (depth++ == 0) {
      list.Add(C);
      list.Invoke();  // sees a, this listener, b and the new c
    }
  }));
  list.Add(B);
  list.Invoke();
  // The outer Invoke gives a, the inner one a, b, c, and then the outer one goes on with b. It
  // never reaches c, which was added after its snapshot was taken.
  EXPECT_EQ(trace, (std::vector<std::string>{"a", "a", "b", "c", "b"}));
}

TEST_F(CallbackListTest, ClearDuringInvokeLetsTheCurrentInvokeFinish) {
  list.Add(Callback::From([&] { list.Clear(); }));
  list.Add(A);
  list.Invoke();
  EXPECT_EQ(trace, std::vector<std::string>{"a"});
  EXPECT_TRUE(list.Empty());
}

TEST_F(CallbackListTest, AThrowingListenerLeavesInvokeAndTheListStaysUsable) {
  list.Add(A);
  list.Add(Callback::From([] { throw std::runtime_error("listener failed"); }));
  list.Add(B);
  EXPECT_THROW(list.Invoke(), std::runtime_error);
  EXPECT_EQ(trace, std::vector<std::string>{"a"}) << "the listeners after the throw are skipped";

  list.Add(C);  // the pinned snapshot was released: changes and firing still work
  // The list is now a, the throwing listener, b and c. With a gone the throwing one comes first,
  // so the next Invoke records nothing, yet three listeners remain.
  EXPECT_TRUE(list.Remove(A));
  trace.clear();
  EXPECT_THROW(list.Invoke(), std::runtime_error);
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(list.Count(), 3u);
}

TEST_F(CallbackListTest, ManyAdditionsAndRemovalsKeepOrder) {
  std::vector<Target> targets;
  targets.reserve(50);
  for (int i = 0; i < 50; ++i) targets.push_back(Target{&trace, std::to_string(i)});
  // The callbacks keep pointers to the vector's elements, so binding starts only once the vector
  // is filled; growing it afterwards could move them.
  for (auto& t : targets) list.Add(Callback::Bind<&Target::Hit>(&t));
  for (int i = 0; i < 50; i += 2) list.Remove(Callback::Bind<&Target::Hit>(&targets[i]));
  list.Invoke();
  ASSERT_EQ(trace.size(), 25u);
  // The even numbers were removed, so position 0 holds 1, position 1 holds 3, and position 24
  // holds 49.
  for (int i = 0; i < 25; ++i) EXPECT_EQ(trace[i], std::to_string(2 * i + 1));
}

TEST_F(CallbackListTest, AMovedListKeepsItsListeners) {
  list.Add(A);
  CallbackList moved(std::move(list));
  moved.Invoke();
  // The list that was moved from must be empty and still callable: it adds nothing, so the trace
  // holds a single a.
  list.Invoke();
  EXPECT_EQ(trace, std::vector<std::string>{"a"});
  list = std::move(moved);
  list.Invoke();
  EXPECT_EQ(trace, (std::vector<std::string>{"a", "a"}));
}
