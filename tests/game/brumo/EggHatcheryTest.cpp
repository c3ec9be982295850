// The egg hatchery: counting taps to open an egg (through real presses on its collider),
// the egg's two ways of opening, and the bonus-egg handshake across several eggs on one
// board, down to the egg that is taken off the premium-egg record.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/CoreEntity.h"
#include "engine/input/PointerSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/brumo/TapOpen.h"
#include "game/brumo/actions/CheckSuccessOpenPremialEgg.h"
#include "game/brumo/actions/OpenBonusEgg.h"
#include "game/brumo/actions/RemoveEgg.h"
#include "game/brumo/components/EggItem.h"
#include "game/brumo/components/OpenPremialEggModelHolder.h"
#include "game/brumo/components/PremialEggModelHolder.h"
#include "support/Graph.h"
#include "support/World.h"

namespace Vorn::Testing::Brumo {
namespace {

using Engine::Vec2;
using Engine::Vec3;
using Game::Brumo::TapOpen;
using Game::Brumo::Components::EggItem;
using Game::Brumo::Components::OpenPremialEggModelHolder;
using Game::Brumo::Components::PremialEggModelHolder;
using Game::Brumo::Models::OpenPremialEggScriptableModel;
using Game::Brumo::Models::PremialEggScriptableModel;
using Trace = std::vector<std::string>;
namespace Actions = Game::Brumo::Actions;

// Tests watch the order of events through one shared trace. The egg record and the offer model are
// shared by the eggs built in a test, so a result sent once reaches each of them, as on a real
// board.
class EggHatcheryTest : public WorldTest {
 protected:
  static constexpr float Screen = 1000.0f;
  // The camera looks at the origin, so an egg left at its default place lies under this point and
  // Tap needs no projection.
  static constexpr Vec2 Centre{Screen * 0.5f, Screen * 0.5f};

  void SetUp() override {
    auto& eye = world.Create("Camera");
    eye.SetTag(Engine::Camera::MainCameraTag);
    eye.GetTransform().SetPosition({0, 0, -10});
    auto& camera = eye.AddComponent<Engine::Camera>();
    camera.pixelWidth = camera.pixelHeight = Screen;
    Engine::PhysicsWorld::Of(world.App());
  }

  Engine::PointerSystem& Pointers() { return Engine::PointerSystem::Of(world.App()); }
  void Tap() {
    Pointers().PointerDown(0, Centre);
    Pointers().PointerUp(0, Centre);
  }

  // A template because the events recorded here are of different types. The name is captured by
  // copy, as the listener outlives the call that adds it.
  template <class Event>
  void Record(Event& event, std::string name) {
    event.AddListener(Engine::Callback::From([this, name] { trace.push_back(name); }));
  }

  // An egg under the middle of the screen that counts `taps`, recorded as it goes.
  TapOpen& TappableEgg(std::int32_t taps) {
    GraphBuilder g("Egg");
    g.Object().AddComponent<Engine::BoxCollider>().SetSize({2, 2, 2});
    auto& tap = g.Component<TapOpen>();
    tap.tapCount = taps;
    Record(tap.onTap, "onTap");
    Record(tap.OnTap, "OnTap");
    Record(tap.onOpen, "onOpen");
    Record(tap.OnOpen, "OnOpen");
    world.Spawn(g.Release());
    return tap;
  }

  // A board egg with the hatchery's graph: a regular egg hatches (here: RemoveEgg) on
  // SimpleOpen; a bonus egg asks for the offer, and hatches on a result meant for it.
  struct Egg {
    TapOpen* tap;
    EggItem* item;
    OpenPremialEggModelHolder* open;
  };
  // Has no collider, so a test opens the egg by call or adds a collider to tap it. TapOpen opens
  // EggItem, which picks the regular or the bonus path by withBrumo; both paths end in RemoveEgg.
  Egg BoardEgg(std::int32_t idx, bool withBrumo, const std::string& name) {
    GraphBuilder g(name);
    auto& tap = g.Component<TapOpen>();
    auto& item = g.Component<EggItem>();
    item.idx = idx;
    item.withBrumo = withBrumo;
    g.Component<PremialEggModelHolder>().premialEgg = &eggs;
    auto& open = g.Component<OpenPremialEggModelHolder>();
    // The one offer model is the channel between eggs: a bonus egg writes its index there, and the
    // result comes back to all holders, where the check decides whose it is.
    open.openPremialEgg = &openEgg;
    tap.onOpen.AddCall(item, "Open");

    auto& remove = g.Action<Actions::RemoveEgg>();
    auto& ask = g.Action<Actions::OpenBonusEgg>();
    auto& check = g.Action<Actions::CheckSuccessOpenPremialEgg>();
    GraphBuilder::Connect(item.SimpleOpen, remove.Execute);
    GraphBuilder::Connect(item.BonusOpen, ask.Execute);
    GraphBuilder::Connect(ask.OnExecuted, remove.Execute);  // never taken: asking stops the chain
    GraphBuilder::Connect(open.OpenResult, check.Execute);
    GraphBuilder::Connect(check.OnExecuted, remove.Execute);
    // Recorded behind RemoveEgg, so the entry appears only after the egg has left the record; a
    // removal that throws leaves no entry.
    Record(remove.OnExecuted, name + " hatched");
    world.Spawn(g.Release());
    return {&tap, &item, &open};
  }

  PremialEggScriptableModel eggs{"PremialEgg"};
  OpenPremialEggScriptableModel openEgg{"OpenPremialEgg"};
  Trace trace;
};

TEST_F(EggHatcheryTest, PressesShortOfTheCountAreTapsTheLastOneOpensAndLaterOnesAreQuiet) {
  TappableEgg(3);
  world.Step();
  ASSERT_TRUE(trace.empty()) << "enabling an egg that needs taps opens nothing";
  for (int press = 1; press <= 5; ++press) Tap();
  // Of five presses, the first two report a tap, the third reports the opening and no tap, and the
  // last two report nothing. Within each pair the lower-case event comes first.
  EXPECT_EQ(trace, (Trace{"onTap", "OnTap", "onTap", "OnTap", "onOpen", "OnOpen"}));
}

TEST_F(EggHatcheryTest, AnEggThatNeedsNoTapsOpensWhenEnabledAndAgainOnItsFirstFrame) {
  for (std::int32_t taps : {0, -2}) {
    SCOPED_TRACE(taps);
    trace.clear();
    auto& tap = TappableEgg(taps);
    // No frame has run yet, so this first opening comes from the spawn itself.
    EXPECT_EQ(trace, (Trace{"onOpen", "OnOpen"}));
    world.Step();
    EXPECT_EQ(trace, (Trace{"onOpen", "OnOpen", "onOpen", "OnOpen"}));
    Tap();
    EXPECT_EQ(trace.size(), 4u) << "a press on an egg that needs none reports nothing";
    // Removes the egg so that the one made in the next pass is alone under the tap point.
    world.App().DestroyImmediate(tap.Owner());
  }
}

TEST_F(EggHatcheryTest, EnablingTheEggAgainStartsTheCountAnew) {
  auto& tap = TappableEgg(3);
  world.Step();
  Tap();
  Tap();
  tap.SetEnabled(false);
  tap.SetEnabled(true);
  // Two taps were counted before the egg was disabled. Without the reset, the next press would be
  // the third and would open it.
  EXPECT_EQ(tap._tapedCount, 0);
  Tap();
  Tap();
  // Four taps in all, two before and two after the restart, and still no opening; the fifth press
  // is the third of the new count.
  EXPECT_EQ(trace, (Trace{"onTap", "OnTap", "onTap", "OnTap", "onTap", "OnTap", "onTap", "OnTap"}));
  Tap();
  EXPECT_EQ(trace.back(), "OnOpen");
}

TEST_F(EggHatcheryTest, OpeningTellsTheGraphWhichKindOfEggItIsPortFirst) {
  for (bool withBrumo : {true, false}) {
    SCOPED_TRACE(withBrumo);
    trace.clear();
    GraphBuilder g("Egg");
    auto& item = g.Component<EggItem>();
    item.withBrumo = withBrumo;
    Record(item.SimpleOpen, "SimpleOpen");
    Record(item.onSimpleEggOpen, "onSimpleEggOpen");
    Record(item.BonusOpen, "BonusOpen");
    Record(item.onBonusEggOpen, "onBonusEggOpen");
    world.Spawn(g.Release());
    item.Open();
    // Exactly one pair fires for each kind, and the port comes before the event, so graph steps
    // run ahead of listeners on the event.
    EXPECT_EQ(trace, withBrumo ? (Trace{"SimpleOpen", "onSimpleEggOpen"}) : (Trace{"BonusOpen", "onBonusEggOpen"}));
  }
}

TEST_F(EggHatcheryTest, ARegularEggHatchesOnTheLastTapAndLeavesTheRecord) {
  eggs.Data()->eggsOnMap = {-1, 1, -1};
  Egg egg = BoardEgg(1, true, "Egg1");
  // Added by hand because BoardEgg makes none, and without a collider the taps would find nothing
  // to hit.
  egg.item->Owner().AddComponent<Engine::BoxCollider>().SetSize({2, 2, 2});
  world.Step();
  Tap();
  Tap();
  // Taps are not recorded for a board egg, so an empty trace means that it has not hatched.
  EXPECT_TRUE(trace.empty());
  Tap();
  EXPECT_EQ(trace, (Trace{"Egg1 hatched"}));
  EXPECT_EQ(eggs.eggList(), (std::vector<std::int32_t>{-1, -1, -1}));
  EXPECT_EQ(openEgg.eggIdx(), 0) << "a regular egg makes no offer";
}

TEST_F(EggHatcheryTest, OnlyTheBonusEggWhoseOpeningWasRequestedHatchesAndOnlyOnAPositiveResult) {
  // Bonus eggs on slots 0 and 2 and a regular one on slot 3. The second bonus egg is there to show
  // that a result meant for slot 2 leaves slot 0 alone.
  eggs.Data()->eggsOnMap = {0, -1, 0, 1};
  Egg first = BoardEgg(0, false, "Egg0");
  Egg second = BoardEgg(2, false, "Egg2");
  BoardEgg(3, true, "Egg3");
  world.Step();

  second.tap->Open();  // the last tap, through the egg's own wiring to EggItem.Open
  EXPECT_EQ(openEgg.eggIdx(), 2);
  EXPECT_TRUE(trace.empty()) << "asking for the offer hatches nothing yet";

  openEgg.OpenResult(0);  // declined: every egg hears it, none hatches
  EXPECT_TRUE(trace.empty());
  // The result reaches the holder of an egg that asked for nothing, so hearing a result cannot by
  // itself be the reason to hatch.
  EXPECT_EQ(first.open->result, 0);

  // No new request is made: the decline left index 2 in the model, so a positive result that
  // follows still goes to that egg.
  openEgg.OpenResult(1);
  EXPECT_EQ(trace, (Trace{"Egg2 hatched"}));
  EXPECT_EQ(eggs.eggList(), (std::vector<std::int32_t>{0, -1, -1, 1}));
  EXPECT_EQ(first.open->result, 1);

  // A granted result for an egg that is gone concerns nobody left on the board.
  trace.clear();
  // Requests the offer for slot 1, where no egg was built, so no index matches and the positive
  // result has no effect.
  openEgg.OpenEgg(1);
  openEgg.OpenResult(1);
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(eggs.eggList(), (std::vector<std::int32_t>{0, -1, -1, 1}));
}

TEST_F(EggHatcheryTest, AnEggBeyondTheRecordFailsWithTheIndexErrorAndChangesNothing) {
  eggs.Data()->eggsOnMap = {1, -1};
  // Index 5 lies past the two entries of the record, so RemoveEgg has nothing to clear.
  Egg egg = BoardEgg(5, true, "Egg5");
  world.Step();
  // The error passes up through the graph to the caller of Open. RemoveEgg never reports, so the
  // trace stays empty and the record keeps its entries.
  EXPECT_THROW(egg.item->Open(), std::out_of_range);
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(eggs.eggList(), (std::vector<std::int32_t>{1, -1}));
}

}  // namespace
}  // namespace Vorn::Testing::Brumo
