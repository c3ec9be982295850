#pragma once
// The test world: an application with a fixed seed, everything in memory, a captured
// log, and frame stepping. Each test gets a fresh one.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/orm/Storage.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/storage/MemoryPreferenceStore.h"

namespace Vorn::Testing {

// Registers every module's types into the global registry (once per process).
void RegisterAllTypes();

class World {
 public:
  static constexpr std::uint64_t Seed = 12345;
  static constexpr float FrameTime = 1.0f / 60.0f;

  World();
  ~World();

  Engine::Application& App() { return *_app; }
  Engine::Scene& GetScene() { return *_scene; }
  Engine::CapturingSink& LogLines() { return *_capture; }
  // The preference store data assets use while this world exists.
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
  Core::Packages::ScriptableORM::ScopedPreferenceStore _currentStore{_store};
  std::unique_ptr<Engine::Application> _app;
  Engine::Scene* _scene;
};

// A gtest fixture holding a World.
class WorldTest : public ::testing::Test {
 protected:
  World world;
};

}  // namespace Vorn::Testing
