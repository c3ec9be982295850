/*
 * Gives a test one World to fill with simple colliders and then advance in steps of a fixed
 * length. The builders return the new object, to which a test can add a Recorder. While Steps
 * runs, the callbacks append to the recorder's entries in the order they arrive, and the test
 * afterwards asks for them by kind.
 */
#pragma once
// Small builders for physics tests: floors, balls and a component that records every
// trigger and collision callback it receives.

#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/SceneObject.h"
#include "support/World.h"

namespace Vorn::Testing {

struct Recorder : Engine::Component {
  struct Entry {
    std::string kind;
    std::string other;
    // Stays default-constructed for trigger entries, whose callbacks receive a collider and no
    // collision data.
    Engine::Collision collision;
  };
  std::vector<Entry> entries;

  int Count(const std::string& kind) const {
    int n = 0;
    for (const auto& e : entries) n += e.kind == kind ? 1 : 0;
    return n;
  }
  // The pointer leads into entries, so it is valid only until the next callback is recorded or the
  // list is changed.
  const Entry* First(const std::string& kind) const {
    for (const auto& e : entries) {
      if (e.kind == kind) return &e;
    }
    return nullptr;
  }

 protected:
  void TriggerEnter(Engine::Collider& other) override { entries.push_back({"TriggerEnter", other.Owner().Name(), {}}); }
  void TriggerExit(Engine::Collider& other) override { entries.push_back({"TriggerExit", other.Owner().Name(), {}}); }
  void CollisionEnter(const Engine::Collision& c) override { Add("CollisionEnter", c); }
  void CollisionStay(const Engine::Collision& c) override { Add("CollisionStay", c); }
  void CollisionExit(const Engine::Collision& c) override { Add("CollisionExit", c); }

 private:
  void Add(const char* kind, const Engine::Collision& c) {
    // The collision may come without an object, so the name is read only when there is one.
    entries.push_back({kind, c.sceneObject ? c.sceneObject->Name() : std::string("(gone)"), c});
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  static constexpr float Step = 0.02f;

  Engine::PhysicsWorld& Physics() { return Engine::PhysicsWorld::Of(world.App()); }
  // Runs whole fixed steps.
  void Steps(int n) { world.Step(n, Step); }

  Engine::SceneObject& Floor(const std::string& name = "Floor", float top = 0.0f) {
    Engine::SceneObject& o = world.Create(name);
    // The box is 1 high, so its centre lies half a unit below the wanted top.
    o.GetTransform().SetPosition({0, top - 0.5f, 0});
    o.AddComponent<Engine::BoxCollider>().SetSize({40, 1, 40});
    return o;
  }
  Engine::SceneObject& Ball(const std::string& name, const Engine::Vec3& at, bool kinematic = false,
                            float radius = 0.5f) {
    // The collider and body get their radius and kinematic flag before Spawn puts the object into
    // the world.
    auto inert = World::Inert(name);
    inert->GetTransform().SetPosition(at);
    inert->AddComponent<Engine::SphereCollider>().SetRadius(radius);
    inert->AddComponent<Engine::Rigidbody>().SetKinematic(kinematic);
    return world.Spawn(std::move(inert));
  }
  // Has a collider but no Rigidbody, unlike Ball.
  Engine::SceneObject& Box(const std::string& name, const Engine::Vec3& at, const Engine::Vec3& size,
                           bool trigger = false) {
    Engine::SceneObject& o = world.Create(name);
    o.GetTransform().SetPosition(at);
    auto& box = o.AddComponent<Engine::BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(trigger);
    return o;
  }

  World world;
};

}  // namespace Vorn::Testing
