// The meadow level with 300 victims on its 3 x 3 grid of chunks, as content/ builds it (the
// chunk template's pool raised to 300), the creature walking straight ahead so that rows of
// chunks are handed on. One frame's cost, split:
//   LevelFrame        the whole frame (1/60 s: callbacks, graphs, AI, streaming, physics,
//                     navigation, routines)
//   LevelBehaviour    the frame's behaviour alone: every physics-step and per-frame handler
//                     of the scene fired as the loop fires them (the victims' movers and
//                     their path queries, the look-outs, the creature, chunk streaming and
//                     the pool), no simulation
//   LevelPhysicsStep  the frame's simulation alone: the physics service's steps of the same
//                     bodies, colliders and triggers, with its transform mirroring and
//                     contact and trigger bookkeeping
//   LevelNavigation   the navigation part: a new random path for every victim at once, the
//                     worst frame (a victim asks for one only at the end of its path)
//   RawBullet         the baseline: raw Bullet stepping the same bodies (the victims' and the
//                     creature's spheres, their trigger spheres, the chunks' static
//                     colliders), velocities set as the movers set them
// Each is per 1/60 s frame (0.833 physics steps of 0.02 s).
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <benchmark/benchmark.h>

#include "Tool.h"
#include "core/components/FixedUpdateHandler.h"
#include "core/components/UpdateHandler.h"
#include "core/orm/Storage.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/SceneObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "game/brumo/VictimPool.h"
#include "game/brumo/components/ChunkOptimizer.h"
#include "modules/joystick/Joystick.h"

namespace {

using namespace Vorn;
using Engine::Vec3;

constexpr float FrameTime = 1.0f / 60.0f;
constexpr int VictimCount = 300;

class QuietSink final : public Engine::LogSink {
 public:
  void Write(Engine::LogLevel, std::string_view) override {}
};

// The level loaded, generated, its 300 victims made and the creature walking along +z.
struct Level {
  Engine::MemoryPreferenceStore store;
  Core::Packages::ScriptableORM::ScopedPreferenceStore scoped{store};
  std::unique_ptr<Engine::Application> app;
  Game::Brumo::Components::ChunkOptimizer* world = nullptr;
  std::vector<Core::Components::FixedUpdateHandler*> steps;
  std::vector<Core::Components::UpdateHandler*> updates;

  Level() {
    Tool::RegisterTypes();
    Engine::Log::SetSinks({std::make_shared<QuietSink>()});
    app = std::make_unique<Engine::Application>();
    auto& assets = app->AddSystem<Engine::AssetDatabase>(std::filesystem::path(VORN_BENCH_SOURCE_DIR) / "content");
    auto& scenes = app->AddSystem<Engine::SceneManager>(*app, assets);
    // The chunk template's pool, raised to 300 victims in the same shares.
    if (Engine::SceneObject* chunk = assets.Template("MeadowChunk").Get()) {
      if (auto* pool = chunk->GetComponent<Game::Brumo::VictimPool>()) {
        int total = 0;
        for (const auto& kind : pool->victims) total += kind.count;
        int left = VictimCount;
        for (std::size_t i = 0; i < pool->victims.size(); ++i) {
          auto& kind = pool->victims[i];
          kind.count = i + 1 == pool->victims.size() ? left : kind.count * VictimCount / total;
          left -= kind.count;
        }
      }
    }
    Engine::Scene* scene = scenes.LoadSceneNow("LevelMeadow");
    if (scene == nullptr) return;
    Engine::SceneObject* level = scene->Find("Level");
    world = level ? level->GetComponent<Game::Brumo::Components::ChunkOptimizer>() : nullptr;
    auto* stick = scene->Find("Joystick")->GetComponent<Core::Packages::Joystick::Components::Joystick>();
    stick->SetAxis({0.0f, 1.0f});
    app->StepFrames(120, FrameTime);  // built, victims made, walking
    for (Engine::SceneObject* o : scene->AllObjects()) {
      for (auto* s : o->GetComponents<Core::Components::FixedUpdateHandler>()) steps.push_back(s);
      for (auto* u : o->GetComponents<Core::Components::UpdateHandler>()) updates.push_back(u);
    }
  }
  bool Ready() const {
    return world != nullptr && world->victimPool && world->victimPool->Spawned().size() == VictimCount;
  }
};

void PerFrame(benchmark::State& state) {
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void LevelFrame(benchmark::State& state) {
  Level level;
  if (!level.Ready()) return state.SkipWithError("the level did not build its 300 victims");
  for (auto _ : state) level.app->Step(FrameTime);
  PerFrame(state);
  state.counters["chunks_moved"] = level.world->MovedCount();
}

void LevelBehaviour(benchmark::State& state) {
  Level level;
  if (!level.Ready()) return state.SkipWithError("the level did not build its 300 victims");
  double steps = 0;
  for (auto _ : state) {
    // 0.833 physics steps a frame: five frames in six carry one.
    steps += FrameTime / 0.02;
    if (steps >= 1.0) {
      steps -= 1.0;
      for (auto* s : level.steps) {
        if (s->IsActiveAndEnabled()) s->OnFixedUpdate.Invoke();
      }
    }
    for (auto* u : level.updates) {
      if (u->IsActiveAndEnabled()) u->OnUpdate.Invoke();
    }
  }
  PerFrame(state);
}

void LevelPhysicsStep(benchmark::State& state) {
  Level level;
  if (!level.Ready()) return state.SkipWithError("the level did not build its 300 victims");
  auto& physics = Engine::PhysicsWorld::Of(*level.app);
  double steps = 0;
  for (auto _ : state) {
    steps += FrameTime / 0.02;
    if (steps >= 1.0) {
      steps -= 1.0;
      physics.FixedStep(0.02f);
      physics.AfterFixedStep();
    }
  }
  PerFrame(state);
}

void LevelNavigation(benchmark::State& state) {
  Level level;
  if (!level.Ready()) return state.SkipWithError("the level did not build its 300 victims");
  auto& nav = Engine::NavigationWorld::Of(*level.app);
  std::mt19937 random(7);
  std::uniform_real_distribution<float> angle(0.0f, 6.2831853f), distance(3.0f, 8.0f);
  Engine::NavPath path;
  std::size_t corners = 0;
  for (auto _ : state) {
    for (const auto& spawned : level.world->victimPool->Spawned()) {
      const Vec3 p = spawned.transform->Position();
      const float a = angle(random), r = distance(random);
      Engine::NavPoint from, to;
      if (nav.NearestPoint(p, 2, Engine::NavAreas::All, from) &&
          nav.NearestPoint(p + Vec3(std::cos(a), 0, std::sin(a)) * r, 2, Engine::NavAreas::All, to) &&
          nav.FindPath(from.position, to.position, Engine::NavAreas::All, path))
        corners += path.CornerCount();
    }
  }
  benchmark::DoNotOptimize(corners);
  PerFrame(state);
}

// Raw Bullet with the same bodies: each body's sphere and trigger spheres, the statics.
struct RawLevel {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<btRigidBody*> bodies;
  std::vector<Vec3> velocities;
  // Trigger objects and the body each follows.
  std::vector<std::pair<btCollisionObject*, btRigidBody*>> triggers;
  std::map<const Engine::Rigidbody*, btRigidBody*> made;

  explicit RawLevel(Level& level) {
    world.setGravity(btVector3(0, -9.81f, 0));
    for (Engine::SceneObject* o : level.app->SceneAt(0).AllObjects()) {
      if (!o->ActiveInHierarchy()) continue;
      Engine::Rigidbody* owner = o->GetComponentInParent<Engine::Rigidbody>();
      btRigidBody* body = nullptr;
      if (auto* rb = o->GetComponent<Engine::Rigidbody>()) {
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, nullptr);
        auto shape = std::make_unique<btSphereShape>(0.4f);
        for (auto* c : o->GetComponents<Engine::SphereCollider>()) {
          if (!c->IsTrigger()) shape = std::make_unique<btSphereShape>(c->Radius());
        }
        btVector3 inertia;
        shape->calculateLocalInertia(1, inertia);
        info = btRigidBody::btRigidBodyConstructionInfo(1, nullptr, shape.get(), inertia);
        info.m_startWorldTransform.setOrigin(Engine::BulletMath::ToBt(o->GetTransform().Position()));
        auto rigid = std::make_unique<btRigidBody>(info);
        rigid->setAngularFactor(btVector3(0, 0, 0));
        rigid->setLinearFactor(btVector3(1, 0, 1));
        world.addRigidBody(rigid.get());
        rigid->setGravity(btVector3(0, 0, 0));
        body = rigid.get();
        this->made[rb] = body;
        bodies.push_back(body);
        velocities.push_back(rb->Velocity());
        shapes.push_back(std::move(shape));
        objects.push_back(std::move(rigid));
      }
      for (auto* c : o->GetComponents<Engine::Collider>()) {
        if (!c->IsEnabled()) continue;
        const bool moving = owner != nullptr;
        if (moving && !c->IsTrigger() && o->GetComponent<Engine::Rigidbody>()) continue;  // the body's own shape
        std::unique_ptr<btCollisionShape> shape;
        if (auto* s = dynamic_cast<Engine::SphereCollider*>(c)) shape = std::make_unique<btSphereShape>(s->Radius());
        if (auto* b = dynamic_cast<Engine::BoxCollider*>(c))
          shape = std::make_unique<btBoxShape>(Engine::BulletMath::ToBt(b->Size() * 0.5f));
        if (auto* k = dynamic_cast<Engine::CapsuleCollider*>(c))
          shape = std::make_unique<btCapsuleShape>(k->Radius(), k->Height());
        if (!shape) continue;
        auto object = std::make_unique<btCollisionObject>();
        btTransform at;
        at.setIdentity();
        at.setOrigin(Engine::BulletMath::ToBt(o->GetTransform().Position() + c->Center()));
        object->setWorldTransform(at);
        object->setCollisionShape(shape.get());
        if (c->IsTrigger())
          object->setCollisionFlags(object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        world.addCollisionObject(object.get());
        if (moving && c->IsTrigger()) {
          if (auto it = made.find(owner); it != made.end()) triggers.emplace_back(object.get(), it->second);
        }
        shapes.push_back(std::move(shape));
        objects.push_back(std::move(object));
      }
    }
  }
  ~RawLevel() {
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) world.removeCollisionObject(it->get());
  }
  void Step() {
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      bodies[i]->setLinearVelocity(Engine::BulletMath::ToBt(velocities[i]));
      bodies[i]->activate();
    }
    world.stepSimulation(0.02f, 0, 0.02f);
    // The triggers travel with their bodies, as the service mirrors them.
    for (auto& [trigger, body] : triggers) {
      btTransform at = trigger->getWorldTransform();
      at.setOrigin(body->getWorldTransform().getOrigin());
      trigger->setWorldTransform(at);
    }
  }
};

void RawBullet(benchmark::State& state) {
  Level level;
  if (!level.Ready()) return state.SkipWithError("the level did not build its 300 victims");
  RawLevel raw(level);
  double steps = 0;
  for (auto _ : state) {
    steps += FrameTime / 0.02;
    if (steps >= 1.0) {
      steps -= 1.0;
      raw.Step();
    }
  }
  PerFrame(state);
  state.counters["bodies"] = static_cast<double>(raw.bodies.size());
  state.counters["triggers"] = static_cast<double>(raw.triggers.size());
  state.counters["objects"] = static_cast<double>(raw.objects.size());
}

}  // namespace

BENCHMARK(LevelFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(LevelBehaviour)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(LevelPhysicsStep)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(LevelNavigation)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(RawBullet)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

BENCHMARK_MAIN();
