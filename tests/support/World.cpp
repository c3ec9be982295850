#include "support/World.h"

#include <mutex>

#include "core/Register.h"
#include "engine/Register.h"
#include "engine/reflection/Registry.h"
#include "support/TestNodes.h"

namespace Vorn::Testing {

void RegisterAllTypes() {
  static std::once_flag once;
  std::call_once(once, [] {
    auto& registry = Engine::Reflection::Registry::Global();
    Engine::RegisterAll(registry);
    Core::RegisterAll(registry);
    RegisterTestNodes(registry);
  });
}

World::World() : _app(std::make_unique<Engine::Application>()) {
  RegisterAllTypes();
  _app->GetRandom().Seed(Seed);
  _scene = &_app->CreateScene("Test");
}

World::~World() {
  _app.reset();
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
