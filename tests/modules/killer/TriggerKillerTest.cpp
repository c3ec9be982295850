// The trigger killer: a mouth on a moving body kills the receivers that enter it when its
// settings allow their category, reports each kill in a fixed order, never kills killers,
// and keeps what a kill was worth when the receiver's graph destroys it at once.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Application.h"
#include "modules/killer/TriggerKillerComponent.h"
#include "modules/killer/TriggerKillerReceiverComponent.h"
#include "support/Graph.h"
#include "support/World.h"

namespace Vorn::Testing::Killer {
namespace {

using Engine::Vec3;
using SimpleTriggerKiller::Components::TriggerKillerComponent;
using SimpleTriggerKiller::Components::TriggerKillerReceiverComponent;

constexpr float Step = 0.02f;

class TriggerKillerTest : public WorldTest {
 protected:
  void SetUp() override { Engine::PhysicsWorld::Of(world.App()); }

  // A creature far from everything, with a trigger mouth a metre in front of its body;
  // Bite moves the last one made.
  TriggerKillerComponent& Mouth(const std::string& name = "Creature") {
    auto body = World::Inert(name);
    park = {10.0f * static_cast<float>(world.GetScene().RootCount()), 0, -50};
    body->GetTransform().SetPosition(park);
    body->AddComponent<Engine::CapsuleCollider>();
    body->AddComponent<Engine::Rigidbody>().SetKinematic(true);
    GraphBuilder mouth("Mouth");
    mouth.Object().GetTransform().SetLocalPosition({0, 0, 1});
    auto& trigger = mouth.Object().AddComponent<Engine::SphereCollider>();
    trigger.SetTrigger(true);
    trigger.SetRadius(0.6f);
    auto& killer = mouth.Component<TriggerKillerComponent>();
    body->AddChild(mouth.Release());
    creature = &world.Spawn(std::move(body));
    return killer;
  }

  // Food standing still at `at`: a static trigger ball with a receiver.
  TriggerKillerReceiverComponent& Food(const std::string& name, const Vec3& at, bool isPlayer = false,
                                       bool isOther = false) {
    GraphBuilder food(name);
    food.Object().GetTransform().SetPosition(at);
    food.Object().AddComponent<Engine::SphereCollider>().SetTrigger(true);
    auto& receiver = food.Component<TriggerKillerReceiverComponent>();
    receiver.isPlayer = isPlayer;
    receiver.isOther = isOther;
    world.Spawn(food.Release());
    return receiver;
  }

  // Puts the mouth over `at` for a few physics steps, then takes the creature away again.
  void Bite(const Vec3& at) {
    creature->GetTransform().SetPosition(at - Vec3{0, 0, 1});
    world.Step(3, Step);
    creature->GetTransform().SetPosition(park);
    world.Step(3, Step);
  }

  // Records every event of a killer and a receiver, in the order they come.
  void Record(TriggerKillerComponent& killer, TriggerKillerReceiverComponent& receiver) {
    killer.onKill.AddListener(
        Engine::Delegate<TriggerKillerReceiverComponent&>::From([this, &killer](TriggerKillerReceiverComponent& r) {
          trace.push_back("killer.onKill " + r.Owner().Name() + (killer.lastKilled == &r ? " (last)" : ""));
        }));
    Note(killer.Killed, "killer.Killed");
    Note(killer.onKillPlayer, "onKillPlayer");
    Note(killer.onKillNonPlayer, "onKillNonPlayer");
    Note(killer.onKillOther, "onKillOther");
    receiver.onKill.AddListener(
        Engine::Delegate<TriggerKillerComponent&>::From([this, &receiver](TriggerKillerComponent& k) {
          trace.push_back("receiver.onKill by " + k.Owner().Name() + (receiver.killer == &k ? " (killer set)" : ""));
        }));
    Note(receiver.Killed, "receiver.Killed");
  }
  template <class Event>
  void Note(Event& event, const std::string& what) {
    event.AddListener(Engine::Callback::From([this, what] { trace.push_back(what); }));
  }

  Engine::SceneObject* creature = nullptr;
  Vec3 park{0};
  std::vector<std::string> trace;
};

TEST_F(TriggerKillerTest, TheSettingsDecideByCategoryWithOtherBeforePlayerAndTheEventByPlayerFirst) {
  struct Case {
    const char* name;
    bool isPlayer, isOther;
    bool canKillPlayers, canKillNonPlayers, canKillOther;
    const char* category;  // the list raised, or null when the receiver survives
  };
  const Case cases[] = {
      {"a plain receiver with the defaults", false, false, true, true, false, "onKillNonPlayer"},
      {"a plain receiver of a killer that spares non-players", false, false, true, false, true, nullptr},
      {"a player", true, false, true, false, false, "onKillPlayer"},
      {"a player of a killer that spares players", true, false, false, true, true, nullptr},
      {"an other with canKillOther off, though non-players may die", false, true, true, true, false, nullptr},
      {"an other with canKillOther on", false, true, false, false, true, "onKillOther"},
      {"both, allowed as other, reported as a player", true, true, false, false, true, "onKillPlayer"},
      {"both, refused as other though players may die", true, true, true, true, false, nullptr},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& killer = Mouth("Creature " + std::to_string(i));
    killer.canKillPlayers = c.canKillPlayers;
    killer.canKillNonPlayers = c.canKillNonPlayers;
    killer.canKillOther = c.canKillOther;
    const Vec3 at{10.0f * static_cast<float>(i++), 0, 0};
    auto& food = Food("Food", at, c.isPlayer, c.isOther);
    trace.clear();
    Record(killer, food);
    Bite(at);
    if (!c.category) {
      EXPECT_TRUE(trace.empty()) << trace.front();
      EXPECT_EQ(killer.lastKilled, nullptr);
      EXPECT_EQ(food.killer, nullptr);
      continue;
    }
    EXPECT_EQ(trace, (std::vector<std::string>{"receiver.onKill by Mouth (killer set)", "receiver.Killed",
                                               "killer.onKill Food (last)", "killer.Killed", c.category}));
    EXPECT_EQ(killer.lastKilled, &food);
    EXPECT_EQ(food.killer, &killer);
  }
}

TEST_F(TriggerKillerTest, KillersNeverKillKillersAndWhatCarriesNoReceiverOrASwitchedOffOneIsNoFood) {
  auto& killer = Mouth();
  int kills = 0;
  killer.Killed.AddListener(Engine::Callback::From([&] { ++kills; }));

  // Another creature's mouth that is food as well: never eaten.
  GraphBuilder rival("Rival");
  rival.Object().GetTransform().SetPosition({5, 0, 0});
  rival.Object().AddComponent<Engine::SphereCollider>().SetTrigger(true);
  rival.Component<TriggerKillerComponent>();
  auto& rivalFood = rival.Component<TriggerKillerReceiverComponent>();
  world.Spawn(rival.Release());
  // A stone: a collider and nothing else.
  auto& stone = world.Create("Stone");
  stone.GetTransform().SetPosition({10, 0, 0});
  stone.AddComponent<Engine::SphereCollider>();
  // A berry whose receiver is switched off.
  auto& berry = Food("Berry", {15, 0, 0});
  berry.SetEnabled(false);

  for (const Vec3 at : {Vec3{5, 0, 0}, Vec3{10, 0, 0}, Vec3{15, 0, 0}}) Bite(at);
  EXPECT_EQ(kills, 0);
  EXPECT_EQ(rivalFood.killer, nullptr);
  EXPECT_EQ(killer.Kills(), 0);

  berry.SetEnabled(true);
  Bite({15, 0, 0});
  EXPECT_EQ(kills, 1) << "switched on again, the berry is food";
}

TEST_F(TriggerKillerTest, EachKillOverwritesTheKillStateAndAReceiverDestroyedAtOnceStillCounts) {
  auto& killer = Mouth();
  auto& berry = Food("Berry", {5, 0, 0});
  berry.pointsForKill = 2;
  auto& nut = Food("Nut", {10, 0, 0});
  nut.pointsForKill = 3;
  // The nut's graph destroys it the moment it is eaten.
  nut.Killed.AddListener(Engine::Callback::From([&] { world.App().DestroyImmediate(nut.Owner()); }));
  std::vector<std::int32_t> worth;
  killer.Killed.AddListener(Engine::Callback::From([&] { worth.push_back(killer.LastKillPoints()); }));

  Bite({5, 0, 0});
  EXPECT_EQ(killer.lastKilled, &berry);
  Bite({10, 0, 0});
  EXPECT_EQ(killer.lastKilled, nullptr) << "a destroyed receiver reads as empty";
  Bite({5, 0, 0});
  EXPECT_EQ(killer.lastKilled, &berry) << "a receiver that stays is eaten again when it enters again";
  EXPECT_EQ(worth, (std::vector<std::int32_t>{2, 3, 2}));
  EXPECT_EQ(killer.Kills(), 3);
  EXPECT_EQ(berry.killer, &killer);
  EXPECT_FALSE(world.LogLines().Contains("[error]"));
}

}  // namespace
}  // namespace Vorn::Testing::Killer
