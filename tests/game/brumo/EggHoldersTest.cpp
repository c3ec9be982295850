// The premium-egg and open-egg holders: what they relay from their asset, in which order,
// to how many holders, until when; and the configuration error of a holder without asset.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/CoreEntity.h"
#include "engine/runtime/SceneObject.h"
#include "game/brumo/components/OpenPremialEggModelHolder.h"
#include "game/brumo/components/PremialEggModelHolder.h"
#include "support/World.h"

namespace Vorn::Testing::Brumo {
namespace {

using Game::Brumo::Components::OpenPremialEggModelHolder;
using Game::Brumo::Components::PremialEggModelHolder;
using Game::Brumo::Models::OpenPremialEggScriptableModel;
using Game::Brumo::Models::PremialEggScriptableModel;
using Trace = std::vector<std::string>;

// Checks the holders that stand between a shared asset and the scene: a live holder subscribes to
// its asset, repeats the asset's announcements on its own events and lets go when destroyed. Make
// spawns a holder already bound to its asset, Record hangs named listeners on its events, and the
// tests then act on the asset and compare the trace, where order counts. Open-egg holders also
// work the other way: OpenEgg on one of them goes through the asset and comes back to all that
// share it.
class EggHoldersTest : public WorldTest {
 protected:
  // The asset is set while the object is still inert, because a holder that goes live without one
  // logs an error. The two holder types name their field differently, hence the choice at compile
  // time. The returned reference survives the move, which passes on the object's pointer and
  // leaves the holder where it is.
  template <class Holder, class Asset>
  Holder& Make(Asset* asset, const std::string& name) {
    auto object = World::Inert(name);
    object->template AddComponent<Core::Base::CoreEntity>();
    auto& holder = object->template AddComponent<Holder>();
    if constexpr (std::is_same_v<Holder, PremialEggModelHolder>) {
      holder.premialEgg = asset;
    } else {
      holder.openPremialEgg = asset;
    }
    world.Spawn(std::move(object));
    return holder;
  }
  // The name is copied into the listener, so callers may pass a temporary.
  template <class Event>
  void Record(Event& event, std::string name) {
    event.AddListener(Engine::Callback::From([this, name] { trace.push_back(name); }));
  }

  PremialEggScriptableModel eggs{"PremialEgg"};
  OpenPremialEggScriptableModel open{"OpenPremialEgg"};
  // One list for all listeners, so it shows the order between holders as well as between the
  // events of one holder.
  Trace trace;
};

TEST_F(EggHoldersTest, APremialEggHolderRelaysListLevelAndLoadAnnouncementsInItsOrder) {
  eggs.Data()->eggsOnMap.assign(3, -1);
  auto& holder = Make<PremialEggModelHolder>(&eggs, "Board");
  Record(holder.onListEggChanged, "onListEggChanged");
  Record(holder.ListEggChanged, "ListEggChanged");
  Record(holder.LevelChanged, "LevelChanged");
  Record(holder.Loaded, "Loaded");

  // A single change of the list comes out as two events, with onListEggChanged first.
  eggs.PutEgg(0, 1);
  EXPECT_EQ(trace, (Trace{"onListEggChanged", "ListEggChanged"}));
  trace.clear();
  eggs.SetNewLevel(3);  // below the threshold: nothing to relay
  eggs.SetNewLevel(12);
  EXPECT_EQ(trace, (Trace{"LevelChanged"}));
  trace.clear();
  EXPECT_FALSE(eggs.Load());  // nothing stored: no Loaded
  ASSERT_TRUE(eggs.Save());
  ASSERT_TRUE(eggs.Load());
  EXPECT_EQ(trace, (Trace{"Loaded"}));
}

TEST_F(EggHoldersTest, HoldersSharingAnAssetEachRelayUntilTheyAreDestroyed) {
  eggs.Data()->eggsOnMap.assign(3, -1);
  auto& first = Make<PremialEggModelHolder>(&eggs, "First");
  auto& second = Make<PremialEggModelHolder>(&eggs, "Second");
  Record(first.ListEggChanged, "first");
  Record(second.ListEggChanged, "second");
  // Slot 1 has no egg to begin with; the removal is announced all the same.
  eggs.RemoveEgg(1);
  EXPECT_EQ(trace, (Trace{"first", "second"}));

  trace.clear();
  world.App().DestroyImmediate(first.Owner());
  eggs.RemoveEgg(1);
  // Nobody records level events here, so the trace stays as it is. The call shows that announcing
  // a level after the first holder's end goes through, and the listener counts below confirm that
  // it left both lists.
  eggs.SetNewLevel(30);
  EXPECT_EQ(trace, (Trace{"second"}));
  EXPECT_EQ(eggs.onEggListChanged.ListenerCount(), 1u);
  EXPECT_EQ(eggs.onLevelChanged.ListenerCount(), 1u);
}

TEST_F(EggHoldersTest, TheHandshakeReachesEveryOpenEggHolderAndKeepsTheResultBeforeAnyoneHearsIt) {
  auto& a = Make<OpenPremialEggModelHolder>(&open, "EggA");
  auto& b = Make<OpenPremialEggModelHolder>(&open, "EggB");
  for (auto* holder : {&a, &b}) {
    const std::string who = holder == &a ? "a." : "b.";
    Record(holder->onTryOpen, who + "onTryOpen");
    Record(holder->TryOpen, who + "TryOpen");
    // Reads holder->result from inside the listener, which catches a holder that announces a
    // result before storing it.
    holder->onOpenResult.AddListener(
        Vorn::Engine::EventList<std::int32_t>::Listener::From([this, holder, who](std::int32_t count) {
          trace.push_back(who + "onOpenResult " + std::to_string(count) + " result " + std::to_string(holder->result));
        }));
    Record(holder->OpenResult, who + "OpenResult");
  }

  // Called on b, yet a hears it first: the request travels through the asset, which tells its
  // holders in the order they subscribed.
  b.OpenEgg(7);
  EXPECT_EQ(open.eggIdx(), 7);
  EXPECT_EQ(trace, (Trace{"a.onTryOpen", "a.TryOpen", "b.onTryOpen", "b.TryOpen"}));

  for (int count : {2, 0}) {  // a zero result is relayed like any other
    trace.clear();
    open.OpenResult(count);
    const std::string c = std::to_string(count);
    EXPECT_EQ(trace, (Trace{"a.onOpenResult " + c + " result " + c, "a.OpenResult",
                            "b.onOpenResult " + c + " result " + c, "b.OpenResult"}));
    EXPECT_EQ(a.result, count);
    EXPECT_EQ(b.result, count);
    EXPECT_EQ(open.eggIdx(), 7) << "a result leaves the record alone";
  }

  trace.clear();
  world.App().DestroyImmediate(a.Owner());
  open.OpenEgg(1);
  open.OpenResult(5);
  EXPECT_EQ(trace, (Trace{"b.onTryOpen", "b.TryOpen", "b.onOpenResult 5 result 5", "b.OpenResult"}));
}

TEST_F(EggHoldersTest, AHolderWithoutItsAssetReportsTheConfigurationErrorAndStays) {
  struct Case {
    const char* message;
    std::function<Engine::Component&()> make;
  };
  // The casts give the null pointer a type; from a bare nullptr the Asset parameter of Make could
  // not be deduced.
  const Case cases[] = {
      {"premialEgg is not set",
       [this]() -> Engine::Component& {
         return Make<PremialEggModelHolder>(static_cast<PremialEggScriptableModel*>(nullptr), "A");
       }},
      {"openPremialEgg is not set",
       [this]() -> Engine::Component& {
         return Make<OpenPremialEggModelHolder>(static_cast<OpenPremialEggScriptableModel*>(nullptr), "B");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    world.LogLines().Clear();
    Engine::Component& holder = c.make();
    const auto errors = world.LogLines().Texts(Engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
    EXPECT_TRUE(holder.Owner().IsAlive());
    // Destroying a holder that never subscribed is quiet.
    world.App().DestroyImmediate(holder.Owner());
    // Still the one error from creation, so the destruction added none.
    EXPECT_EQ(world.LogLines().Texts(Engine::LogLevel::Error).size(), 1u);
  }
  auto& late = Make<OpenPremialEggModelHolder>(static_cast<OpenPremialEggScriptableModel*>(nullptr), "C");
  // Going live without an asset is only logged, but asking such a holder to open an egg has
  // nothing to act on and throws.
  EXPECT_THROW(late.OpenEgg(1), Engine::ConfigurationError);
}

TEST_F(EggHoldersTest, AHolderOutlivingItsAssetIsDestroyedQuietly) {
  auto asset = std::make_unique<PremialEggScriptableModel>("Doomed");
  auto& holder = Make<PremialEggModelHolder>(asset.get(), "Board");
  // The asset goes first, the reverse of the usual order. The holder still has to end its
  // subscriptions afterwards and must do so without reaching into the destroyed asset.
  asset.reset();
  world.App().DestroyImmediate(holder.Owner());
  EXPECT_TRUE(world.LogLines().Texts(Engine::LogLevel::Error).empty());
}

}  // namespace
}  // namespace Vorn::Testing::Brumo
