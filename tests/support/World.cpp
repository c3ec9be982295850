/*
 * Layers queue up process-wide through AddWorldLayer, the first RegisterAllTypes closes that
 * queue, and each World then attaches every queued layer that has an attach callback before
 * building its application and scene.
 */
#include "support/World.h"

#include <mutex>
#include <stdexcept>

#include "engine/Register.h"
#include "engine/reflection/Registry.h"
#include "engine/storage/StoreFlush.h"

namespace Vorn::Testing {
namespace {

struct Layers {
  std::vector<WorldLayer> added;
  bool registered = false;
};

// A function-local static is built on first use, so a layer can be added even during static
// initialisation.
Layers& AddedLayers() {
  static Layers layers;
  return layers;
}

}  // namespace

void AddWorldLayer(WorldLayer layer) {
  if (AddedLayers().registered) throw std::logic_error("AddWorldLayer after the types were registered");
  AddedLayers().added.push_back(std::move(layer));
}

void RegisterAllTypes() {
  static std::once_flag once;
  std::call_once(once, [] {
    auto& registry = Engine::Reflection::Registry::Global();
    Engine::RegisterAll(registry);
    for (const auto& layer : AddedLayers().added) {
      if (layer.registerTypes) layer.registerTypes(registry);
    }
    // Set last: if a registration throws, call_once lets the next call retry.
    AddedLayers().registered = true;
  });
}

World::World() {
  RegisterAllTypes();
  // Runs while _app is still null, so attach may use Store() but not App() or GetScene().
  for (const auto& layer : AddedLayers().added) {
    if (layer.attach) _layerState.push_back(layer.attach(*this));
  }
  _app = std::make_unique<Engine::Application>();
  Engine::InstallStoreFlush(*_app, _store);
  _app->GetRandom().Seed(Seed);
  _scene = &_app->CreateScene("Test");
}

// Layer states go last attached first, an order the vector's own destructor doesn't promise.
World::~World() {
  // The application goes first: its objects may still use what the layers attached.
  _app.reset();
  while (!_layerState.empty()) _layerState.pop_back();
}

Engine::SceneObject& World::Create(std::string name) {
  return _scene->CreateObject(std::move(name));
}

std::unique_ptr<Engine::SceneObject> World::Inert(std::string name) {
  return std::make_unique<Engine::SceneObject>(std::move(name));
}

Engine::SceneObject& World::Spawn(std::unique_ptr<Engine::SceneObject> object) {
  return _scene->Add(std::move(object));
}

}  // namespace Vorn::Testing
