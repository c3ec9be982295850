#pragma once
// The test world: an application with a fixed seed, everything in memory, a captured
// log, and frame stepping. Each test gets a fresh one. It knows only the engine; the test
// support of a layer above adds that layer's types and per-world state (AddWorldLayer).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/storage/MemoryPreferenceStore.h"

namespace Vorn::Engine::Reflection {
class Registry;
}

namespace Vorn::Testing {

class World;

// What a layer above the engine adds to the tests: its types, and state that lives as long
// as each world (e.g. making the world's store the one the layer's services use).
struct WorldLayer {
  std::function<void(Engine::Reflection::Registry&)> registerTypes;
  std::function<std::shared_ptr<void>(World&)> attach;
};

// Called by a layer's test main before the types are registered.
void AddWorldLayer(WorldLayer layer);

// Registers the engine's types and those of every added layer into the global registry
// (once per process).
void RegisterAllTypes();

class World {
 public:
  static constexpr std::uint64_t Seed = 12345;
  static constexpr float FrameTime = 1.0f / 60.0f;

  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Engine::Application& App() { return *_app; }
  Engine::Scene& GetScene() { return *_scene; }
  Engine::CapturingSink& LogLines() { return *_capture; }
  // The world's preference store (the one data assets use, once the core layer is added).
  Engine::MemoryPreferenceStore& Store() { return _store; }

  // A live object in the test scene.
  Engine::SceneObject& Create(std::string name = "Object");
  // An inert object to be assembled and then handed to Spawn.
  static std::unique_ptr<Engine::SceneObject> Inert(std::string name = "Object");
  Engine::SceneObject& Spawn(std::unique_ptr<Engine::SceneObject> object);

  void Step(int frames = 1, float frameTime = FrameTime) { _app->StepFrames(frames, frameTime); }

 private:
  Engine::ScopedLogCapture _capture;
  Engine::MemoryPreferenceStore _store;
  std::vector<std::shared_ptr<void>> _layerState;
  std::unique_ptr<Engine::Application> _app;
  Engine::Scene* _scene;
};

// A gtest fixture holding a World.
class WorldTest : public ::testing::Test {
 protected:
  World world;
};

}  // namespace Vorn::Testing
