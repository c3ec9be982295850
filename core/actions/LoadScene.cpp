/*
 * StartSceneLoad finds the scene manager through the entity's application, requests the load and
 * hands the resulting SceneLoad to the coroutine Follow, which polls it once per frame. LoadScene
 * passes no callbacks, so its routine merely waits for the load to finish.
 */
#include "core/actions/LoadScene.h"

#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneManager.h"

namespace Vorn::Core::Actions {

namespace {

// The parameters are taken by value because the coroutine outlives the call that starts it: its
// frame must own them across each co_await.
Engine::Routine Follow(Engine::SceneLoad load, std::function<void(float)> progress, std::function<void()> done) {
  while (!load.IsDone()) {
    if (progress) progress(load.Progress());
    co_await Engine::NextFrame{};
  }
  // A failed load leaves the loop as well, so success is checked before done is called.
  if (done && !load.Failed()) done();
}

}  // namespace

bool Detail::StartSceneLoad(Base::CoreEntity& core, const std::string& sceneName, const char* action,
                            std::function<void(float)> progress, std::function<void()> done) {
  Engine::Application* app = core.App();
  // An entity without an application ends in the same logged error as an application without a
  // manager.
  auto* manager = app ? app->GetSystem<Engine::SceneManager>() : nullptr;
  if (!manager) {
    Engine::Log::Error(std::string(action) + " on '" + core.Owner().Name() + "': no scene manager runs, scene '" +
                       sceneName + "' is not loaded");
    return false;
  }
  Engine::SceneLoad load = manager->LoadScene(sceneName);
  core.StartRoutine(Follow(std::move(load), std::move(progress), std::move(done)));
  return true;
}

bool LoadScene::Action() {
  return Detail::StartSceneLoad(*_core, SceneName, "LoadScene", nullptr, nullptr);
}

void LoadScene::Reflect(Base::NodeBuilder<LoadScene>& t) {
  t.Base<Base::CoreAction>().Group("Core");
  t.Field("_core", &LoadScene::_core).Private();
  t.Parameter("SceneName", &LoadScene::SceneName);
}

}  // namespace Vorn::Core::Actions
