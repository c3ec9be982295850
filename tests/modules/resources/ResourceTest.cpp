// Counted resources: the asset's notifying amount and saturating add, the handler's events,
// the two actions, and stored amounts that do not fit.
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/orm/components/ScriptableRepository.h"
#include "engine/reflection/Registry.h"
#include "modules/resources/actions/ApplyQuantitativeResourceToRepository.h"
#include "modules/resources/actions/CheckQuantitativeResourceAmount.h"
#include "modules/resources/components/QuantitativeResourceHandler.h"
#include "modules/resources/models/QuantitativeResourceScriptableModel.h"
#include "support/Graph.h"
#include "support/World.h"

namespace Vorn::Testing::Resources {
namespace {

using QuantitativeResource::Actions::ApplyQuantitativeResourceToRepository;
using QuantitativeResource::Actions::CheckQuantitativeResourceAmount;
using QuantitativeResource::Components::QuantitativeResourceHandler;
using QuantitativeResource::Models::QuantitativeResourceScriptableModel;
using Repository = Core::Packages::ScriptableORM::Components::ScriptableRepository;
using Trace = std::vector<std::string>;

// The ceiling, 2147483647, at which adds stop and to which larger stored amounts are clamped.
constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();

// Every recorded port appends its name to one shared trace, so a test can compare not just which
// ports fired but their order across ports and handlers. Tests clear the trace after their setup
// writes, which may notify too.
class ResourceTest : public WorldTest {
 protected:
  template <class Port>
  void Record(Port& port, const std::string& name) {
    // The name is captured by copy because callers pass temporaries such as `label + ".Loaded"`,
    // which are gone by the time the port fires. The fixture itself is captured by pointer.
    port.AddListener(Engine::Callback::From([this, name] { trace.push_back(name); }));
  }
  QuantitativeResourceHandler& SpawnHandler(QuantitativeResourceScriptableModel* asset, const std::string& label) {
    GraphBuilder graph(label);
    auto& handler = graph.Component<QuantitativeResourceHandler>();
    handler.quantitativeResource = asset;
    // The listeners are attached before the entity is spawned, so anything the handler fires while
    // it is being created also lands in the trace. The test of a late handler depends on this to
    // show that nothing is replayed.
    Record(handler.onAmountChanged, label + ".onAmountChanged");
    Record(handler.AmountChanged, label + ".AmountChanged");
    Record(handler.Loaded, label + ".Loaded");
    world.Spawn(graph.Release());
    return handler;
  }

  QuantitativeResourceScriptableModel coins{"Coins"};
  Trace trace;
};

// Whether listeners hear of a write depends on the resulting amount, not on the call. Max - 647
// plus 1000 would pass the ceiling by 353, so it stops at Max and notifies; Max plus 5 stops at
// Max too, but nothing changed, so it stays silent.
TEST_F(ResourceTest, AmountWritesAndAddsNotifyOnlyOnARealChange) {
  Record(coins.onAmountChanged, "asset");
  struct Case {
    std::int32_t start;
    enum { Set, Add } op;
    std::int32_t value;
    std::int32_t expected;
    bool notifies;
  };
  const Case cases[] = {
      {5, Case::Set, 5, 5, false},
      {5, Case::Set, 6, 6, true},
      {5, Case::Add, 0, 5, false},
      {5, Case::Add, 3, 8, true},
      {Max - 647, Case::Add, 1000, Max, true},
      {Max, Case::Add, 5, Max, false},
      {Max - 1, Case::Add, 1, Max, true},
      {0, Case::Add, Max, Max, true},
      // Negative adds are a plain signed add that stops at the smallest value.
      {3, Case::Add, -5, -2, true},
      {std::numeric_limits<std::int32_t>::min() + 1, Case::Add, -5, std::numeric_limits<std::int32_t>::min(), true},
  };
  for (const Case& c : cases) {
    // Bringing the counter to its start value may itself notify, so the trace is cleared only
    // after this write and before the operation under test.
    coins.SetAmount(c.start);
    trace.clear();
    if (c.op == Case::Set) {
      coins.SetAmount(c.value);
    } else {
      coins.AddAmount(c.value);
    }
    SCOPED_TRACE(std::to_string(c.start) + (c.op == Case::Set ? " set " : " add ") + std::to_string(c.value));
    EXPECT_EQ(coins.Amount(), c.expected);
    EXPECT_EQ(trace, c.notifies ? Trace{"asset"} : Trace{});
  }
  // The write is a plain store: the record announces nothing and nothing is saved.
  int recordNotices = 0;
  coins.Data()->AddPropertyChangedListener(Core::Packages::ScriptableORM::PropertyChangedListener::From(
      [&](Core::Packages::ScriptableORM::Model&, std::string_view) { ++recordNotices; }));
  // The last case left the counter at the smallest value, so 42 is a real change. The record's own
  // listener still hears nothing, unlike listeners on the asset's onAmountChanged.
  coins.SetAmount(42);
  EXPECT_EQ(recordNotices, 0);
  EXPECT_FALSE(world.Store().HasKey("STORAGE_Coins"));
}

// Handlers are served in the order they were spawned, and each finishes both of its events before
// the next one starts. The second write of 10 changes nothing, so neither handler fires.
TEST_F(ResourceTest, HandlersSharingAnAssetEachInvokeTheirListThenFireTheirPort) {
  SpawnHandler(&coins, "A");
  SpawnHandler(&coins, "B");
  coins.SetAmount(10);
  EXPECT_EQ(trace, (Trace{"A.onAmountChanged", "A.AmountChanged", "B.onAmountChanged", "B.AmountChanged"}));
  trace.clear();
  coins.SetAmount(10);
  EXPECT_TRUE(trace.empty());
}

TEST_F(ResourceTest, LoadedFiresOnHandlersOfThePrimaryCounterOnly) {
  QuantitativeResourceScriptableModel level("Level");
  auto& a = SpawnHandler(&coins, "A");
  // The secondary counter is set only on A. Loading it must not reach A, while loading the shared
  // primary counter must reach both handlers.
  a.secondaryResource = &level;
  SpawnHandler(&coins, "B");
  // Both counters are saved first so that each Load finds stored text. The save of coins holds the
  // same 7 the counter still has, and its load adds only the Loaded events to the trace.
  coins.SetAmount(7);
  coins.Save();
  level.Save();
  trace.clear();
  level.Load();
  EXPECT_TRUE(trace.empty());
  coins.Load();
  EXPECT_EQ(trace, (Trace{"A.Loaded", "B.Loaded"}));
}

TEST_F(ResourceTest, ADestroyedHandlerHearsNothingAndALateOneDoesNotReplay) {
  auto& first = SpawnHandler(&coins, "A");
  world.App().Destroy(first.Owner());
  // The world takes a step after Destroy and before the counter is written, so the write happens
  // once the handler's removal has been carried through.
  world.Step();
  coins.SetAmount(3);
  EXPECT_TRUE(trace.empty());
  SpawnHandler(&coins, "B");
  EXPECT_TRUE(trace.empty());
  // A single listener remains on the asset: the destroyed handler took its own away and the new
  // one added one. A count of 2 would mean that a dead handler is still subscribed.
  EXPECT_EQ(coins.onAmountChanged.ListenerCount(), 1u);
}

// The failure does not come out of Spawn as an exception; it ends up in the log, and that is where
// the test looks for it.
TEST_F(ResourceTest, AHandlerWithoutItsCounterIsAConfigurationErrorWhenCreated) {
  SpawnHandler(nullptr, "A");
  EXPECT_TRUE(world.LogLines().Contains("quantitativeResource is not set"));
}

// The ports describe the amount as seen from the target: with a target of 7, an amount of 6 fires
// Less and 8 fires More. OnExecuted follows in each case, after the result port, so a chain
// continues whatever the outcome.
TEST_F(ResourceTest, CheckAmountFiresExactlyOnePortThenGoesOn) {
  GraphBuilder graph;
  graph.Component<QuantitativeResourceHandler>().quantitativeResource = &coins;
  auto& check = graph.Action<CheckQuantitativeResourceAmount>();
  check.targetAmount = 7;
  Record(check.Equal, "Equal");
  Record(check.Less, "Less");
  Record(check.More, "More");
  Record(check.OnExecuted, "OnExecuted");
  world.Spawn(graph.Release());
  const std::pair<std::int32_t, const char*> cases[] = {{7, "Equal"}, {6, "Less"}, {8, "More"}};
  for (const auto& [amount, port] : cases) {
    coins.SetAmount(amount);
    trace.clear();
    check.ExecuteAction();
    EXPECT_EQ(trace, (Trace{port, "OnExecuted"})) << amount;
  }
}

class ApplyTest : public ResourceTest {
 protected:
  // The repository is taken as a general engine object, which lets a test plug in the wrong kind
  // of asset; the action finds out only when it runs. The entity's name, "Wallet", reappears in
  // the error messages expected below.
  ApplyQuantitativeResourceToRepository& Build(Engine::Object* repositoryAsset,
                                               QuantitativeResourceScriptableModel* temporary) {
    GraphBuilder graph("Wallet");
    graph.Component<Repository>().Repository = repositoryAsset;
    graph.Component<QuantitativeResourceHandler>().quantitativeResource = temporary;
    auto& apply = graph.Action<ApplyQuantitativeResourceToRepository>();
    Record(apply.OnExecuted, "OnExecuted");
    world.Spawn(graph.Release());
    return apply;
  }
  QuantitativeResourceScriptableModel won{"Won"};
};

// The first run gives 100 + 25 = 125. The temporary counter keeps its 25, so running again adds it
// again, and from Max - 1 the sum stops at Max. Nothing is stored by either run; saving is a
// separate step.
TEST_F(ApplyTest, AddsTheTemporaryAmountSaturatingAndLeavesTheTemporaryCounter) {
  auto& apply = Build(&coins, &won);
  coins.SetAmount(100);
  won.SetAmount(25);
  apply.ExecuteAction();
  EXPECT_EQ(coins.Amount(), 125);
  EXPECT_EQ(won.Amount(), 25);
  coins.SetAmount(Max - 1);
  apply.ExecuteAction();
  EXPECT_EQ(coins.Amount(), Max);
  EXPECT_EQ(trace, (Trace{"OnExecuted", "OnExecuted"}));
  EXPECT_FALSE(world.Store().HasKey("STORAGE_Coins"));
}

TEST_F(ApplyTest, ARepositoryThatIsNotACountedResourceStopsTheChainWithAnError) {
  // This asset wraps the same kind of record as a counted resource but is not the counted asset
  // class. Having the right record inside is therefore not enough for the action to accept it.
  Core::Packages::ScriptableORM::ScriptableModel<QuantitativeResource::Models::QuantitativeResourceModel> plain(
      "Plain");
  struct Case {
    Engine::Object* asset;
    const char* message;
  };
  const Case cases[] = {{&plain, "Repository of Wallet is 'Plain', not a counted resource"},
                        {nullptr, "Repository of Wallet is not set"}};
  for (const Case& c : cases) {
    trace.clear();
    auto& apply = Build(c.asset, &won);
    try {
      apply.ExecuteAction();
      // Without this line a run that throws nothing would skip the catch block and its message
      // check.
      ADD_FAILURE() << "no error";
    } catch (const Engine::ConfigurationError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_TRUE(trace.empty());
  }
  auto& noTemporary = Build(&coins, nullptr);
  EXPECT_THROW(noTemporary.ExecuteAction(), Engine::ConfigurationError);
}

TEST_F(ResourceTest, AStoredAmountThatDoesNotFitIsClampedWithAWarning) {
  struct Case {
    const char* stored;
    std::int32_t expected;
    const char* warning;
  };
  const Case cases[] = {
      {R"({"amount": 41})", 41, nullptr},
      {R"({"amount": 41.0})", 41, nullptr},
      {R"({"amount": 99999999999})", Max, "Stored amount 99999999999 of Coins is out of range; clamped to 2147483647"},
      {R"({"amount": 18446744073709551615})", Max, "clamped to 2147483647"},
      {R"({"amount": -99999999999})", std::numeric_limits<std::int32_t>::min(), "clamped to -2147483648"},
      {R"({"amount": 1e300})", Max, "clamped to 2147483647"},
      {R"({"amount": 12.75})", 12, "Stored amount 12.75 of Coins is not a whole number; cut to 12"},
  };
  coins.OnLoaded.Add(Engine::Callback::From([this] { trace.push_back("OnLoaded"); }));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    world.LogLines().Clear();
    trace.clear();
    coins.SetAmount(5);
    world.Store().SetString("STORAGE_Coins", c.stored);
    EXPECT_TRUE(coins.Load());
    EXPECT_EQ(coins.Amount(), c.expected);
    EXPECT_EQ(trace, (Trace{"OnLoaded"}));
    EXPECT_TRUE(world.LogLines().Contains("Load Success: Coins"));
    if (c.warning) {
      EXPECT_TRUE(world.LogLines().Contains(c.warning));
    }
    // The stored text is not rewritten by loading.
    EXPECT_EQ(world.Store().GetString("STORAGE_Coins"), c.stored);
  }
}

TEST_F(ResourceTest, OtherBadStoredTextIsTheModelAssetsDamageAndCostsOnlyItself) {
  coins.SetAmount(5);
  // An amount that is no number is not guessed at: the counter keeps what it had.
  for (const char* stored : {R"({"amount": 3, "_name": 4})", R"({"amount": 1e20, "_name": 4})", "not json",
                             R"({"amount": "lots"})", R"({"amount": null})", R"({"amount": [1]})"}) {
    SCOPED_TRACE(stored);
    world.LogLines().Clear();
    world.Store().SetString("STORAGE_Coins", stored);
    EXPECT_FALSE(coins.Load());
    EXPECT_EQ(coins.Amount(), 5);
    EXPECT_EQ(world.LogLines().Count("Stored data of Coins is damaged and was not loaded: STORAGE_Coins: "), 1u);
  }
  EXPECT_EQ(world.Store().KeysStartingWith("STORAGE_Coins.damaged-").size(), 6u);
}

}  // namespace
}  // namespace Vorn::Testing::Resources
