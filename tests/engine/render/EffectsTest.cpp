// Particle systems, trail renderers and volumes: emission over the duration, bursts capped
// by the particle limit, lifetimes, trail points laid by distance and aged out by the
// point lifetime, clearing, and the weight the front end blends by.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/reflection/Registry.h"
#include "engine/render/Effects.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Transform.h"
#include "support/World.h"

using namespace Vorn::Engine;
using Vorn::Testing::WorldTest;

namespace {

// Frame length in seconds for the stepped tests. 0.1 has no exact binary form, so the sums drift
// slightly and emission counts are compared with a tolerance of one.
constexpr float Tenth = 0.1f;

class EffectsTest : public WorldTest {};

}  // namespace

TEST_F(EffectsTest, AParticleSystemEmitsAtItsRateForItsDurationAndItsParticlesDieOfAge) {
  // The settings go in while the object is still inert, before Spawn enables it, because this
  // system starts playing on enable. Moving the owner keeps the `sparks` reference good.
  auto object = Vorn::Testing::World::Inert("Sparks");
  auto& sparks = object->AddComponent<ParticleSystem>();
  sparks.emissionRate = 20;
  sparks.duration = 0.5f;
  sparks.startLifetime = 0.3f;
  world.Spawn(std::move(object));
  EXPECT_TRUE(sparks.IsPlaying()) << "plays on enable";
  // Five steps of 0.1 s use up the 0.5 s duration, and 20 per second over that time gives about 10
  // particles.
  world.Step(5, Tenth);
  EXPECT_FALSE(sparks.IsPlaying()) << "the duration is over";
  EXPECT_NEAR(sparks.Emitted(), 10, 1);
  EXPECT_TRUE(sparks.IsAlive()) << "the last particles still live";
  // At 20 per second, 0.3 s holds 6 particles, with one more allowed for rounding at the edge.
  EXPECT_LE(sparks.ParticleCount(), 7) << "only those of the last 0.3 s";
  // Another 0.4 s outlasts the 0.3 s lifetime of even the last particle.
  world.Step(4, Tenth);
  EXPECT_EQ(sparks.ParticleCount(), 0);
  EXPECT_FALSE(sparks.IsAlive());
  const int emitted = sparks.Emitted();
  world.Step(5, Tenth);
  EXPECT_EQ(sparks.Emitted(), emitted) << "nothing after the duration";
}

TEST_F(EffectsTest, ALoopingSystemEmitsUntilStoppedAndItsParticlesPlayOut) {
  auto object = Vorn::Testing::World::Inert("Smoke");
  auto& smoke = object->AddComponent<ParticleSystem>();
  smoke.playOnEnable = false;
  world.Spawn(std::move(object));
  smoke.looping = true;
  smoke.emissionRate = 10;
  smoke.startLifetime = 10;
  smoke.maxParticles = 1000;
  smoke.Play();
  // 3 s at 10 per second gives 30. The 10 s lifetime and the limit of 1000 are out of reach, so
  // neither affects the count.
  world.Step(30, Tenth);
  EXPECT_NEAR(smoke.ParticleCount(), 30, 1);
  smoke.Stop();
  // Had emission gone on, these 0.5 s would have brought the count to about 35.
  world.Step(5, Tenth);
  EXPECT_NEAR(smoke.ParticleCount(), 30, 1) << "stopping keeps the live particles";
  smoke.Clear();
  EXPECT_EQ(smoke.ParticleCount(), 0);
  EXPECT_EQ(smoke.PlayCount(), 1);
}

TEST_F(EffectsTest, EmitBurstsAtTheObjectAndStopsAtTheParticleLimit) {
  auto inert = Vorn::Testing::World::Inert("Burst");
  inert->GetTransform().SetPosition({1, 2, 3});
  auto& burst = inert->AddComponent<ParticleSystem>();
  burst.playOnEnable = false;
  burst.maxParticles = 5;
  world.Spawn(std::move(inert));
  struct Case {
    int count;
    int emitted;
    int live;
  };
  // The rows share one system and build on each other without a step between them, so nothing
  // ages. After the first 3, a request for 10 finds room for 5 - 3 = 2, and the next finds none.
  // Zero and negative counts emit nothing.
  const Case cases[] = {{3, 3, 3}, {0, 0, 3}, {-4, 0, 3}, {10, 2, 5}, {1, 0, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    EXPECT_EQ(burst.Emit(c.count), c.emitted);
    EXPECT_EQ(burst.ParticleCount(), c.live);
  }
  EXPECT_FALSE(burst.IsPlaying()) << "bursts do not start the emission";
  EXPECT_EQ(burst.Particles().front().position, Vec3(1, 2, 3));
  // Counts what was really emitted, 3 + 2, not what was asked for.
  EXPECT_EQ(burst.Emitted(), 5);
}

TEST_F(EffectsTest, ATrailLaysPointsAsItsObjectMovesAndDropsThemAfterTheirLifetime) {
  SceneObject& object = world.Create("Comet");
  auto& trail = object.AddComponent<TrailRenderer>();
  // Lies between four and five frames of 0.1 s, so rounding cannot decide in which frame a point
  // expires.
  trail.time = 0.45f;
  trail.minVertexDistance = 0.5f;
  Transform& t = object.GetTransform();
  // Each move of 1 exceeds the minimum distance of 0.5, so each frame lays one point, at x = 0, 1,
  // 2 and 3.
  for (int i = 0; i < 4; ++i) {
    t.SetPosition({static_cast<float>(i), 0, 0});
    world.Step(1, Tenth);
  }
  EXPECT_EQ(trail.PointCount(), 4u);
  t.SetPosition({3.2f, 0, 0});  // closer than minVertexDistance to the last point
  world.Step(1, Tenth);
  EXPECT_EQ(trail.PointCount(), 4u) << "no new point; the first is 0.4 s old and lives on";
  world.Step(1, Tenth);
  EXPECT_EQ(trail.PointCount(), 3u) << "the first point is 0.5 s old";
  EXPECT_EQ(trail.Points().front().position, Vec3(1, 0, 0));

  // By the next frame the newest old point, at x = 3, is 0.3 s old, so all of them go. The emptied
  // trail then lays a new point at 3.2 although the object has not moved.
  trail.time = 0.05f;  // a shorter trail takes effect in the next frame
  world.Step(1, Tenth);
  ASSERT_EQ(trail.PointCount(), 1u) << "only the head, laid this frame";
  EXPECT_EQ(trail.Points().front().position, Vec3(3.2f, 0, 0));

  trail.time = 5;
  for (int i = 0; i < 3; ++i) {
    t.SetPosition({0, static_cast<float>(i), 0});
    world.Step(1, Tenth);
  }
  EXPECT_EQ(trail.PointCount(), 4u) << "the head and three new points";
  trail.Clear();
  EXPECT_EQ(trail.PointCount(), 0u);
  EXPECT_EQ(trail.ClearCount(), 1);
  trail.emitting = false;
  t.SetPosition({9, 9, 9});
  world.Step(1, Tenth);
  EXPECT_EQ(trail.PointCount(), 0u) << "not emitting: no points";
}

TEST_F(EffectsTest, ATrailWithoutAPositiveLifetimeKeepsNoPoints) {
  SceneObject& object = world.Create("Dull");
  auto& trail = object.AddComponent<TrailRenderer>();
  // NaN fails every ordered comparison, so a test for `time <= 0` alone would not catch it. The
  // object moves in each pass, so standing still is not what keeps the trail empty.
  for (float time : {0.0f, -1.0f, std::nanf("")}) {
    SCOPED_TRACE(time);
    trail.time = time;
    object.GetTransform().Translate({1, 0, 0});
    world.Step(1, Tenth);
    EXPECT_EQ(trail.PointCount(), 0u);
  }
}

TEST(Volume, EffectiveWeightIsTheWeightClampedToZeroToOne) {
  struct Case {
    float weight;
    float effective;
  };
  // Infinity clamps to 1 like any large weight, but NaN has to come out as 0, which plain
  // comparisons against the two ends would not give.
  const Case cases[] = {{0.25f, 0.25f},
                        {0.0f, 0.0f},
                        {1.0f, 1.0f},
                        {-0.5f, 0.0f},
                        {3.0f, 1.0f},
                        {std::nanf(""), 0.0f},
                        {std::numeric_limits<float>::infinity(), 1.0f}};
  Volume volume;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weight);
    volume.weight = c.weight;
    EXPECT_EQ(volume.EffectiveWeight(), c.effective);
  }
}

TEST(EffectsRegistration, EventListsCanCallPlayStopAndClear) {
  // Has to run before the lookups, whose results are dereferenced without a null check.
  Vorn::Testing::RegisterAllTypes();
  const auto& registry = Reflection::Registry::Global();
  // Methods are looked up by their text, so renaming one in the registration breaks whatever calls
  // it by the old name.
  for (const char* method : {"Play", "Stop", "Clear"}) {
    EXPECT_NE(registry.Find<ParticleSystem>()->FindMethod(method), nullptr) << method;
  }
  EXPECT_NE(registry.Find<TrailRenderer>()->FindMethod("Clear"), nullptr);
  EXPECT_NE(registry.Find<TrailRenderer>()->FindField("minVertexDistance"), nullptr);
}
