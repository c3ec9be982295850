// A dozen victims of the pool on a floor with rocks, each with the graph a level gives its
// victims: they wander on random paths, check every quarter second whether the player is
// near and flee from it, and are put back around the player by the pool when they fall
// behind. The player crosses the floor for 45 seconds. No victim may leave the navigation
// mesh, sink below the ground, or carry a value that is not finite.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/actions/Delay.h"
#include "core/components/FixedUpdateHandler.h"
#include "core/components/RigidbodyComponent.h"
#include "core/components/StartHandler.h"
#include "core/components/TransformComponent.h"
#include "core/components/UpdateHandler.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/SceneObject.h"
#include "game/brumo/VictimPool.h"
#include "game/brumo/actions/KinematicMoveAI.h"
#include "game/brumo/actions/KinematicRotateAI.h"
#include "game/brumo/components/RegenerateComponent.h"
#include "game/brumo/components/VictimPoolHandler.h"
#include "modules/kinematics/KinematicMovable.h"
#include "modules/pathfinding/actions/FindFleePath.h"
#include "modules/pathfinding/actions/FindRandomPath.h"
#include "modules/pathfinding/actions/NextCorner.h"
#include "modules/pathfinding/components/PathComponent.h"
#include "modules/pathfinding/components/RandomPathFinding.h"
#include "modules/tags/PlayerTag.h"
#include "modules/tags/PlayerTagTriggerDetector.h"
#include "modules/victims/CheckPlayerDistance.h"
#include "modules/victims/VictimAIComponent.h"
#include "support/Graph.h"
#include "support/World.h"

namespace Game::Brumo {
namespace {

using Vorn::Engine::SceneObject;
using Vorn::Engine::Vec3;
using Vorn::Testing::GraphBuilder;
namespace Nodes = Vorn::Core::Components;
namespace Paths = Vorn::Pathfinding;

// Used twice: the mesh is built for this radius, and the scenario allows a victim's centre to
// stray this far from the mesh.
constexpr float AgentRadius = 0.5f;
// Over 45 seconds this carries the player 112.5 units along x, which stays on a floor that ends at
// x 150.
constexpr float PlayerSpeed = 2.5f;
// Shared by the victim's detector, the size of its trigger zone and the sampling in the test, so
// changing it keeps all three in step.
constexpr float DetectDistance = 5.0f;

// The victim template, wired as a level's victims are.
std::unique_ptr<SceneObject> VictimTemplate() {
  // The graph runs two loops on one PathComponent. Walking goes from corner to corner and picks a
  // new random path at the end; looking runs on a timer and puts a flee path in its place when the
  // player is near.
  GraphBuilder g("Victim");
  auto& body = g.Object().AddComponent<Vorn::Engine::Rigidbody>();
  // Contacts with rocks or other victims cannot spin the body; turning is left to the graph's
  // rotate action.
  body.SetLockedAxes(Vorn::Engine::AxisLock::Angular);
  auto& shape = g.Object().AddComponent<Vorn::Engine::SphereCollider>();
  shape.SetRadius(0.4f);
  // The centre is raised by exactly the radius, so the sphere's lowest point is the object's
  // origin. A victim on the ground thus has y 0, which the depth check in the test relies on.
  shape.SetCenter({0, 0.4f, 0});
  auto& zone = g.Object().AddComponent<Vorn::Engine::SphereCollider>();
  zone.SetTrigger(true);
  // One unit wider than the detect distance, 6 against 5, so the player is already inside the
  // trigger by the time its distance counts.
  zone.SetRadius(DetectDistance + 1);
  g.Component<Nodes::TransformComponent>();
  g.Component<Nodes::RigidbodyComponent>().Rigidbody = &body;
  auto& fixed = g.Component<Nodes::FixedUpdateHandler>();
  auto& start = g.Component<Nodes::StartHandler>();
  auto& update = g.Component<Nodes::UpdateHandler>();
  auto& movable = g.Component<Vorn::JoysticToRigidbody::Components::KinematicMovable>();
  movable.sensitivity = 3;
  movable.smoothSpeed = 8;
  movable.rotateSpeed = 8;
  auto& ai = g.Component<Vorn::VictimAI::Components::VictimAIComponent>();
  ai.minMoveDistance = 0.4f;
  g.Component<Paths::Components::PathComponent>();
  auto& walks = g.Component<Paths::Components::RandomPathFinding>();
  walks.minDistance = 3;
  walks.maxDistance = 8;
  g.Component<Vorn::BaseTags::Components::PlayerTagTriggerDetector>().detectDistance = DetectDistance;
  g.Component<Components::RegenerateComponent>();

  auto& wander = g.Action<Paths::Actions::FindRandomPath>();
  auto& next = g.Action<Paths::Actions::NextCorner>();
  auto& look = g.Action<Vorn::Core::Actions::Delay>();
  look.DelayTime = 0.25f;
  auto& check = g.Action<Vorn::VictimAI::Components::CheckPlayerDistance>();
  auto& flee = g.Action<Paths::Actions::FindFleePath>();
  // Both movers on the step, so the end of a path is reported even though turning stops.
  GraphBuilder::Connect(fixed.OnFixedUpdate, g.Action<Actions::KinematicRotateAI>().Execute);
  GraphBuilder::Connect(fixed.OnFixedUpdate, g.Action<Actions::KinematicMoveAI>().Execute);
  GraphBuilder::Connect(start.OnStart, wander.Execute);
  // Reaching a corner asks for the next one, and when none is left PathEnded starts a new random
  // walk. Without these two links a victim would stop at its first corner or at the end of its
  // first path.
  GraphBuilder::Connect(ai.TargetReached, next.Execute);
  GraphBuilder::Connect(next.PathEnded, wander.Execute);
  // Start arms the delay through Call, and each update advances it through Execute. Both are
  // needed for the time to elapse.
  GraphBuilder::Connect(start.OnStart, look.Call);
  GraphBuilder::Connect(update.OnUpdate, look.Execute);
  GraphBuilder::Connect(look.OnTimeElapsed, check.Execute);
  // Arms the delay again each time it runs out. Without this link the victim would look for the
  // player once, a quarter of a second after its start, and not again.
  GraphBuilder::Connect(look.OnTimeElapsed, look.Call);
  // Nothing needs to follow the flee action: its path is walked by the same movers and corner
  // links, and at its end the victim goes back to wandering.
  GraphBuilder::Connect(check.Detected, flee.Execute);
  return g.Release();
}

class VictimScenario : public Vorn::Testing::WorldTest {
 protected:
  // The order matters: the settings and boxes come before Build, which reads them, and the level
  // is spawned last, so the pool finds a finished mesh and a player to place victims around.
  void SetUp() override {
    auto& nav = Vorn::Engine::NavigationWorld::Of(world.App());
    Vorn::Engine::NavBuildSettings s;
    s.agentRadius = AgentRadius;
    s.cellSize = 0.3f;
    ASSERT_TRUE(nav.SetSettings(s));
    // Covers x from -30 to 150 and z from -35 to 35, with its top at y 0.
    Box("Floor", {60, -0.5f, 0}, {180, 1, 70}, true);
    // Rocks along the way, some right on the player's line.
    const float rocks[][4] = {{8, 4, 2, 3},   {15, -6, 3, 2},  {22, 0, 2, 2},  {30, 9, 4, 2},  {38, -3, 2, 5},
                              {47, 5, 3, 3},  {55, -10, 2, 2}, {63, 1, 2, 3},  {71, 7, 5, 2},  {80, -5, 3, 3},
                              {88, 12, 2, 2}, {95, -1, 3, 2},  {103, 6, 2, 4}, {110, -8, 4, 2}};
    // Each row is centre x, centre z, size in x, size in z. The first, {8, 4, 2, 3}, becomes a box
    // 2 wide, 2 high and 3 deep at (8, 1, 4), so it stands on the ground and is marked as not
    // walkable.
    for (const auto& r : rocks) Box("Rock", {r[0], 1, r[1]}, {r[2], 2, r[3]}, false);
    ASSERT_TRUE(nav.Build());
    nav_ = &nav;

    GraphBuilder p("Player");
    auto& body = p.Object().AddComponent<Vorn::Engine::Rigidbody>();
    // A kinematic body keeps the velocity it is given, so the rocks on its line do not stop the
    // player and its position after a given time is known.
    body.SetKinematic(true);
    auto& mouth = p.Object().AddComponent<Vorn::Engine::SphereCollider>();
    mouth.SetTrigger(true);
    mouth.SetRadius(0.6f);
    mouth.SetCenter({0, 0.6f, 0});
    p.Component<Vorn::BaseTags::Components::PlayerTag>();
    player = &world.Spawn(p.Release());
    player->GetComponent<Vorn::Engine::Rigidbody>()->SetVelocity({PlayerSpeed, 0, 0});

    GraphBuilder l("Level");
    pool = &l.Object().AddComponent<VictimPool>();
    // Twelve victims, put back at 12 and recycled beyond 22. The gap of 10 keeps a victim just put
    // back from being recycled at once.
    pool->victims = {{victim.get(), 12, 12, 22}};
    auto& handler = l.Component<Components::VictimPoolHandler>();
    handler.victimPool = pool;
    handler.player = &player->GetTransform();
    GraphBuilder::Connect(l.Component<Nodes::StartHandler>().OnStart, handler.Init);
    GraphBuilder::Connect(l.Component<Nodes::UpdateHandler>().OnUpdate, handler.UpdatePool);
    world.Spawn(l.Release());
  }

  void Box(const std::string& name, const Vec3& center, const Vec3& size, bool walkable) {
    SceneObject& o = world.Create(name);
    o.GetTransform().SetPosition(center);
    // The collider and the mesh source get the same size, so what physics blocks and what the mesh
    // leaves out agree.
    o.AddComponent<Vorn::Engine::BoxCollider>().SetSize(size);
    auto& source = o.AddComponent<Vorn::Engine::NavMeshSource>();
    source.size = size;
    source.walkable = walkable;
  }

  // How far the point lies from the mesh, seen from above.
  float OffMesh(const Vec3& p) const {
    Vorn::Engine::NavPoint hit;
    // With no mesh within 5 the answer is 5, the least the distance can be. That is well above the
    // allowed 0.5, so such a victim still fails the check.
    if (!nav_->NearestPoint(p, 5.0f, Vorn::Engine::NavAreas::All, hit)) return 5.0f;
    return std::hypot(hit.position.x - p.x, hit.position.z - p.z);
  }

  // Built with the fixture, so it exists before SetUp hands its address to the pool.
  std::unique_ptr<SceneObject> victim = VictimTemplate();
  Vorn::Engine::NavigationWorld* nav_ = nullptr;
  SceneObject* player = nullptr;
  VictimPool* pool = nullptr;
};

TEST_F(VictimScenario, VictimsWanderFleeAndComeBackAroundThePlayerWithoutLeavingTheMesh) {
  // The first step fires the level's start event, which makes the pool's victims; the listeners
  // below can be added only once those copies exist.
  world.Step(1);
  ASSERT_EQ(pool->Spawned().size(), 12u);
  int wanders = 0, flights = 0;
  for (const auto& spawned : pool->Spawned()) {
    auto* entity = spawned.transform->Owner().GetComponent<Vorn::Core::Base::CoreEntity>();
    ASSERT_NE(entity, nullptr);
    // The victims are copies made by the pool, so the references from building the template do not
    // lead to their nodes. The actions are found by type in each copy instead.
    for (auto* node : entity->Nodes()) {
      if (auto* walk = dynamic_cast<Paths::Actions::FindRandomPath*>(node)) {
        walk->OnExecuted.AddListener(Vorn::Engine::Callback::From([&wanders] { ++wanders; }));
      }
      if (auto* flee = dynamic_cast<Paths::Actions::FindFleePath*>(node)) {
        flee->OnExecuted.AddListener(Vorn::Engine::Callback::From([&flights] { ++flights; }));
      }
    }
  }

  // `lowest` starts at ground height, so it records just how far a victim sinks; one lifted above
  // the ground does not change it.
  float worstOffMesh = 0, lowest = 0;
  double away = 0;
  int nearSamples = 0;
  const int frames = 45 * 60;
  for (int frame = 0; frame < frames; ++frame) {
    world.Step(1);
    const Vec3 at = player->GetTransform().Position();
    for (const auto& spawned : pool->Spawned()) {
      const SceneObject& v = spawned.transform->Owner();
      const Vec3 p = v.GetTransform().Position();
      const Vec3 velocity = v.GetComponent<Vorn::Engine::Rigidbody>()->Velocity();
      // This has to come before the running extremes. std::max and std::min with a NaN as second
      // argument return the first, so a broken position would slip past them unseen.
      ASSERT_TRUE(Vorn::Engine::Math::IsFinite(p) && Vorn::Engine::Math::IsFinite(velocity) &&
                  Vorn::Engine::Math::IsFinite(v.GetTransform().Rotation()))
          << v.Name() << " at frame " << frame;
      worstOffMesh = std::max(worstOffMesh, OffMesh(p));
      lowest = std::min(lowest, p.y);
      // Near the player, which way do the victims run?
      const Vec3 fromPlayer(p.x - at.x, 0, p.z - at.z);
      const float speed = std::hypot(velocity.x, velocity.z);
      // Every tenth frame is enough, as neighbouring frames are nearly alike. The speed limit
      // leaves out victims that barely move, whose direction means little, and keeps the division
      // below away from zero.
      if (frame % 10 == 0 && glm::length(fromPlayer) < DetectDistance && speed > 0.5f) {
        // The dot product of two unit vectors is 1 for running straight away, 0 for sideways and
        // -1 for straight at the player. The average of 0.3 asked for below matches a heading
        // about 73 degrees off straight away.
        away += glm::dot(glm::normalize(fromPlayer), Vec3(velocity.x, 0, velocity.z) / speed);
        ++nearSamples;
      }
    }
  }
  // A body's centre may come up to its radius off the mesh where it brushes a rock or the
  // mesh's inset edge; beyond that it would stand in the rock or off the ground.
  EXPECT_LE(worstOffMesh, AgentRadius);
  EXPECT_GT(lowest, -0.05f) << "no victim below the ground";
  EXPECT_GT(wanders, 12 * 4) << "they wander on path after path";
  EXPECT_GT(flights, 10) << "they flee the player";
  ASSERT_GT(nearSamples, 20);
  EXPECT_GT(away / nearSamples, 0.3) << "near the player they mostly run away from it";
  EXPECT_GE(pool->RecycledCount(), 12) << "the player left every victim behind at least once";
  const Vec3 end = player->GetTransform().Position();
  for (const auto& spawned : pool->Spawned()) {
    // 22 is the despawn distance; the other 3 leave room for movement around the last recycling
    // pass.
    EXPECT_LE(glm::distance(spawned.transform->Position(), end), 22.0f + 3.0f) << "the pool keeps them around";
  }
  // A warning fails the scenario as well as an error, so the settings and graphs built above must
  // also give the pool and nodes nothing to complain about.
  EXPECT_TRUE(world.LogLines().Texts(Vorn::Engine::LogLevel::Error).empty());
  EXPECT_TRUE(world.LogLines().Texts(Vorn::Engine::LogLevel::Warning).empty());
}

}  // namespace
}  // namespace Game::Brumo
