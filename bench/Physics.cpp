// The physics service against a raw Bullet world with the same scene: 300 upright capsules
// driven by a velocity set every step, on a floor with 50 static boxes, stepped at 50 Hz.
// Ours includes mirroring transforms in and out and the contact bookkeeping; the raw world
// only sets velocities and steps. One iteration is one 50 Hz step.

#include <cmath>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include <benchmark/benchmark.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/SceneObject.h"

namespace {

using namespace Vorn::Engine;

constexpr int Bodies = 300;
constexpr int Boxes = 50;
constexpr float Step = 0.02f;
constexpr int Settle = 50;

Vec3 BodyStart(int i) {
  return {static_cast<float>(i % 20) * 2.0f - 19.0f, 1.0f, static_cast<float>(i / 20) * 2.0f - 15.0f};
}
Vec3 BoxAt(int i) {
  return {static_cast<float>(i % 10) * 4.0f - 18.0f, 0.5f, static_cast<float>(i / 10) * 7.0f - 16.0f};
}
Vec3 Wish(int i, int step) {
  const float a = 0.05f * static_cast<float>(step) + static_cast<float>(i);
  return {2.0f * std::sin(a), 0.0f, 2.0f * std::cos(a)};
}

// Drives its body the way the game's movers do: a velocity every physics step.
struct Mover final : Component {
  int index = 0;
  int step = 0;
  Rigidbody* body = nullptr;

 protected:
  void FixedUpdate() override {
    Vec3 v = Wish(index, step++);
    v.y = body->Velocity().y;
    body->SetVelocity(v);
  }
};

struct OurScene {
  Application app;
  std::vector<Rigidbody*> bodies;
  std::vector<SceneObject*> boxes;

  explicit OurScene(bool withMovers) {
    Log::SetSinks({});
    Scene& scene = app.CreateScene("Bench");
    SceneObject& floor = scene.CreateObject("Floor");
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().SetSize({100, 1, 100});
    for (int i = 0; i < Boxes; ++i) {
      SceneObject& box = scene.CreateObject("Box");
      box.GetTransform().SetPosition(BoxAt(i));
      box.AddComponent<BoxCollider>();
      boxes.push_back(&box);
    }
    for (int i = 0; i < Bodies; ++i) {
      auto o = std::make_unique<SceneObject>("Capsule");
      o->GetTransform().SetPosition(BodyStart(i));
      o->AddComponent<CapsuleCollider>();
      auto& body = o->AddComponent<Rigidbody>();
      body.SetLockedAxes(AxisLock::Angular);
      if (withMovers) {
        auto& mover = o->AddComponent<Mover>();
        mover.index = i;
        mover.body = &body;
      }
      bodies.push_back(&body);
      scene.Add(std::move(o));
    }
  }
};

struct RawScene {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  btBoxShape floorShape{btVector3(50, 0.5f, 50)};
  btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
  std::vector<std::unique_ptr<btCapsuleShape>> capsuleShapes;
  std::vector<std::unique_ptr<btRigidBody>> statics;
  std::vector<std::unique_ptr<btRigidBody>> bodies;

  RawScene() {
    world.setGravity(btVector3(0, -9.81f, 0));
    auto addStatic = [&](btCollisionShape* shape, const Vec3& at) {
      btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
      info.m_startWorldTransform.setOrigin(BulletMath::ToBt(at));
      statics.push_back(std::make_unique<btRigidBody>(info));
      world.addRigidBody(statics.back().get());
    };
    addStatic(&floorShape, {0, -0.5f, 0});
    for (int i = 0; i < Boxes; ++i) addStatic(&boxShape, BoxAt(i));
    for (int i = 0; i < Bodies; ++i) {
      capsuleShapes.push_back(std::make_unique<btCapsuleShape>(0.5f, 1.0f));
      btVector3 inertia;
      capsuleShapes.back()->calculateLocalInertia(1, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, capsuleShapes.back().get(), inertia);
      const Vec3 at = BodyStart(i);
      info.m_startWorldTransform.setOrigin(BulletMath::ToBt(at));
      bodies.push_back(std::make_unique<btRigidBody>(info));
      bodies.back()->setAngularFactor(btVector3(0, 0, 0));
      world.addRigidBody(bodies.back().get());
    }
  }
  ~RawScene() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
    for (auto& b : statics) world.removeRigidBody(b.get());
  }
  void Tick(int step) {
    for (int i = 0; i < Bodies; ++i) {
      btRigidBody& b = *bodies[static_cast<std::size_t>(i)];
      const Vec3 v = Wish(i, step);
      b.setLinearVelocity(btVector3(v.x, b.getLinearVelocity().y(), v.z));
      b.activate();
    }
    world.stepSimulation(Step, 0, Step);
  }
};

void RawBullet(benchmark::State& state) {
  RawScene scene;
  int step = 0;
  for (int i = 0; i < Settle; ++i) scene.Tick(step++);
  for (auto _ : state) scene.Tick(step++);
}
BENCHMARK(RawBullet)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The world's own step with the transform mirroring and contact bookkeeping.
void OurWorld(benchmark::State& state) {
  OurScene scene(false);
  PhysicsWorld& world = PhysicsWorld::Of(scene.app);
  int step = 0;
  auto tick = [&] {
    for (int i = 0; i < Bodies; ++i) {
      Rigidbody& b = *scene.bodies[static_cast<std::size_t>(i)];
      Vec3 v = Wish(i, step);
      v.y = b.Velocity().y;
      b.SetVelocity(v);
    }
    ++step;
    world.Simulate(Step);
    world.DeliverEvents();
  };
  for (int i = 0; i < Settle; ++i) tick();
  for (auto _ : state) tick();
}
BENCHMARK(OurWorld)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The whole frame loop: a mover component per body sets the velocity in its physics-step
// callback, then the world steps, as in the game.
void OurApplicationStep(benchmark::State& state) {
  OurScene scene(true);
  for (int i = 0; i < Settle; ++i) scene.app.Step(Step);
  for (auto _ : state) scene.app.Step(Step);
}
BENCHMARK(OurApplicationStep)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Ray queries between steps, as turrets and pointers make them: 100 rays down onto the
// scene, closest hit each, through our world and through the raw world's rayTest.
constexpr int Rays = 100;
Vec3 RayStart(int i) {
  return {static_cast<float>(i % 10) * 3.7f - 17.0f, 10.0f, static_cast<float>(i / 10) * 2.9f - 14.0f};
}

// Microseconds per ray over the whole run, the figure every ray benchmark reports.
void CountPerRay(benchmark::State& state) {
  state.counters["us_per_ray"] = benchmark::Counter(static_cast<double>(state.iterations()) * Rays / 1e6,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Ray i straight down through Bullet's own query, the baseline of ours.
bool RawRayHits(btCollisionWorld& world, int i) {
  const Vec3 a = RayStart(i);
  const btVector3 from(a.x, a.y, a.z), to(a.x, a.y - 20.0f, a.z);
  btCollisionWorld::ClosestRayResultCallback callback(from, to);
  world.rayTest(from, to, callback);
  return callback.hasHit();
}

void OurRayTests(benchmark::State& state) {
  OurScene scene(true);
  for (int i = 0; i < Settle; ++i) scene.app.Step(Step);
  PhysicsWorld& world = PhysicsWorld::Of(scene.app);
  int hits = 0;
  for (auto _ : state) {
    for (int i = 0; i < Rays; ++i) {
      RayHit hit;
      hits += world.RayTest(Ray{RayStart(i), {0, -1, 0}}, hit, 20.0f) ? 1 : 0;
    }
  }
  benchmark::DoNotOptimize(hits);
  CountPerRay(state);
}
BENCHMARK(OurRayTests)->Unit(benchmark::kMicrosecond);

// The same rays with one static box moved before each: the query finds which objects
// moved and updates only their simulation bounds (RawRayTestsMovingOneBox is its baseline).
void OurRayTestsMovingOneBox(benchmark::State& state) {
  OurScene scene(true);
  for (int i = 0; i < Settle; ++i) scene.app.Step(Step);
  PhysicsWorld& world = PhysicsWorld::Of(scene.app);
  Transform& box = scene.boxes.front()->GetTransform();
  const Vec3 home = box.Position();
  int hits = 0;
  int flip = 0;
  for (auto _ : state) {
    for (int i = 0; i < Rays; ++i) {
      box.SetPosition(home + Vec3(0, 0, (++flip & 1) ? 0.5f : 0.0f));
      RayHit hit;
      hits += world.RayTest(Ray{RayStart(i), {0, -1, 0}}, hit, 20.0f) ? 1 : 0;
    }
  }
  benchmark::DoNotOptimize(hits);
  CountPerRay(state);
}
BENCHMARK(OurRayTestsMovingOneBox)->Unit(benchmark::kMicrosecond);

// The same, with an object that is not simulated (a camera, a marker) moved too: the moves
// are no longer all accounted for by the recently moved objects, so each query compares
// every simulated object's transform version.
void OurRayTestsMovingOneBoxAndAMarker(benchmark::State& state) {
  OurScene scene(true);
  for (int i = 0; i < Settle; ++i) scene.app.Step(Step);
  PhysicsWorld& world = PhysicsWorld::Of(scene.app);
  Transform& box = scene.boxes.front()->GetTransform();
  Transform& marker = scene.app.SceneAt(0).CreateObject("Marker").GetTransform();
  const Vec3 home = box.Position();
  int hits = 0;
  int flip = 0;
  for (auto _ : state) {
    for (int i = 0; i < Rays; ++i) {
      const Vec3 offset(0, 0, (++flip & 1) ? 0.5f : 0.0f);
      box.SetPosition(home + offset);
      marker.SetPosition(offset);
      RayHit hit;
      hits += world.RayTest(Ray{RayStart(i), {0, -1, 0}}, hit, 20.0f) ? 1 : 0;
    }
  }
  benchmark::DoNotOptimize(hits);
  CountPerRay(state);
}
BENCHMARK(OurRayTestsMovingOneBoxAndAMarker)->Unit(benchmark::kMicrosecond);

void RawRayTests(benchmark::State& state) {
  RawScene scene;
  int step = 0;
  for (int i = 0; i < Settle; ++i) scene.Tick(step++);
  int hits = 0;
  for (auto _ : state) {
    for (int i = 0; i < Rays; ++i) {
      hits += RawRayHits(scene.world, i) ? 1 : 0;
    }
  }
  benchmark::DoNotOptimize(hits);
  CountPerRay(state);
}
BENCHMARK(RawRayTests)->Unit(benchmark::kMicrosecond);

// The raw counterpart of OurRayTestsMovingOneBox: the same box moved in the raw world with
// setWorldTransform and updateSingleAabb before each ray.
void RawRayTestsMovingOneBox(benchmark::State& state) {
  RawScene scene;
  int step = 0;
  for (int i = 0; i < Settle; ++i) scene.Tick(step++);
  btRigidBody& box = *scene.statics[1];  // the floor comes first
  const btVector3 home = box.getWorldTransform().getOrigin();
  int hits = 0;
  int flip = 0;
  for (auto _ : state) {
    for (int i = 0; i < Rays; ++i) {
      btTransform pose = box.getWorldTransform();
      pose.setOrigin(home + btVector3(0, 0, (++flip & 1) ? 0.5f : 0.0f));
      box.setWorldTransform(pose);
      scene.world.updateSingleAabb(&box);
      hits += RawRayHits(scene.world, i) ? 1 : 0;
    }
  }
  benchmark::DoNotOptimize(hits);
  CountPerRay(state);
}
BENCHMARK(RawRayTestsMovingOneBox)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
