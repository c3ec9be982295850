/*
 * Loads scenes by name, over several frames or at once, and puts them in place of the running
 * ones. LoadScene queues a state shared with the returned handle, and EndOfFrame advances only the
 * front of the queue: first Begin, then reading steps, then SwitchTo. LoadSceneNow takes the same
 * path in a single call. A load that fails while reading leaves the running scenes alone. Objects
 * to be kept move into a separate scene that SwitchTo passes over.
 */
#include "engine/scene/SceneManager.h"

#include <vector>

#include "engine/reflection/Registry.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/SceneObject.h"
#include "engine/scene/SceneContent.h"
#include "engine/scene/SceneFile.h"

namespace Vorn::Engine {

struct SceneLoad::State {
  std::string name;
  float progress = 0;
  bool done = false;
  bool failed = false;
  std::unique_ptr<SceneReading> reading;
};

float SceneLoad::Progress() const {
  return _state ? _state->progress : 0.0f;
}

// A handle without a state counts as done and failed, so code that waits for IsDone does not wait
// forever.
bool SceneLoad::IsDone() const {
  return !_state || _state->done;
}

bool SceneLoad::Failed() const {
  return !_state || _state->failed;
}

const std::string& SceneLoad::SceneName() const {
  static const std::string none;
  return _state ? _state->name : none;
}

SceneManager::SceneManager(Application& app, SceneContent& assets) : _app(app), _assets(assets) {}

SceneManager::~SceneManager() = default;

// Marks the load done as well as failed, which is what lets EndOfFrame take it off the queue.
void SceneManager::Fail(SceneLoad::State& load, const std::string& message) {
  Log::Error("Scene '" + load.name + "' was not loaded: " + message + "; the running scenes stay");
  load.failed = true;
  load.done = true;
  load.reading.reset();
}

// An unknown name fails at once and never enters the queue, so the handle may come back already
// done. The file itself is not read before EndOfFrame reaches the load.
SceneLoad SceneManager::LoadScene(std::string_view name) {
  auto load = std::make_shared<SceneLoad::State>();
  load->name = std::string(name);
  if (!_assets.HasScene(name)) {
    Fail(*load, _assets.NoSceneNamed(load->name));
    return SceneLoad(load);
  }
  _queue.push_back(load);
  return SceneLoad(load);
}

// When this returns false, Fail has already run, so callers must not report the failure again.
bool SceneManager::Begin(SceneLoad::State& load) {
  std::string text;
  std::string file;
  if (!_assets.ReadSceneText(load.name, text, file)) {
    Fail(load, "its file cannot be read");
    return false;
  }
  SceneReadOptions options;
  options.assets = &_assets;
  options.limits = _assets.ReadLimits();
  load.reading = std::make_unique<SceneReading>(std::move(text), std::move(file), options);
  return true;
}

Scene* SceneManager::SwitchTo(SceneLoad::State& load, SceneReading& reading) {
  LoadedObjects loaded = reading.Take();
  // Everything that runs from here (creation, enables) may request loads or unload
  // scenes; the scenes to leave are fixed before the new one comes to life.
  std::vector<Scene*> leaving;
  for (std::size_t i = 0; i < _app.SceneCount(); ++i) {
    Scene& scene = _app.SceneAt(i);
    if (scene.Name() != KeptSceneName) leaving.push_back(&scene);
  }
  Scene& scene = _app.CreateScene(load.name);
  for (auto& root : loaded.roots) scene.Add(std::move(root));
  // Each old scene is looked up again because code run by the new one may have unloaded it. The
  // saved pointer is only compared until a match proves the scene is still there: if A and B were
  // to leave and A is already gone, only B is unloaded.
  for (Scene* old : leaving) {
    for (std::size_t i = 0; i < _app.SceneCount(); ++i) {
      if (&_app.SceneAt(i) == old) {
        _app.UnloadScene(*old);
        break;
      }
    }
  }
  _current = load.name;
  load.progress = 1;
  load.done = true;
  load.reading.reset();
  Log::Info("Scene '" + load.name + "' loaded");
  return &scene;
}

void SceneManager::EndOfFrame() {
  if (_queue.empty()) return;
  // The copy keeps the state alive while code run by the switch may add to the queue.
  std::shared_ptr<SceneLoad::State> load = _queue.front();
  try {
    if (!load->reading) {
      if (Begin(*load)) {
        load->reading->Step(_unitsPerFrame);
        load->progress = load->reading->Progress() * ReadShare;
      }
    } else if (!load->reading->Done()) {
      load->reading->Step(_unitsPerFrame);
      load->progress = load->reading->Progress() * ReadShare;
    } else {
      // Switching gets a frame of its own, after the last piece of reading.
      SwitchTo(*load, *load->reading);
    }
  } catch (const LoadError& e) {
    Fail(*load, e.what());
  }
  // Failed loads leave the queue here too. The next load starts in a later frame.
  if (load->done && !_queue.empty() && _queue.front() == load) _queue.pop_front();
}

// Does not use the queue, so loads already waiting there go on afterwards and may replace this
// scene.
Scene* SceneManager::LoadSceneNow(std::string_view name) {
  SceneLoad::State load;
  load.name = std::string(name);
  if (!_assets.HasScene(name)) {
    Fail(load, _assets.NoSceneNamed(load.name));
    return nullptr;
  }
  try {
    if (!Begin(load)) return nullptr;
    // The budget is the largest std::size_t, so in practice one step reads everything.
    while (!load.reading->Step(static_cast<std::size_t>(-1))) {
    }
    return SwitchTo(load, *load.reading);
  } catch (const LoadError& e) {
    Fail(load, e.what());
    return nullptr;
  }
}

// Looked up by name on each call, so a scene unloaded in the meantime is not returned through a
// stale pointer.
Scene* SceneManager::CurrentScene() const {
  return _current.empty() ? nullptr : _app.FindScene(_current);
}

bool SceneManager::KeepAcrossLoads(SceneObject& object) {
  if (!object.IsAlive() || !object.GetScene()) {
    Log::Error("Cannot keep '" + object.Name() + "' across scene loads: it is not in a scene");
    return false;
  }
  Scene* kept = _app.FindScene(KeptSceneName);
  if (!kept) kept = &_app.CreateScene(std::string(KeptSceneName));
  // Only a root of the kept scene is finished here; a child in that scene still goes on to become
  // a root.
  if (object.GetScene() == kept && !object.Parent()) return true;
  // Reparenting is how an object changes scenes: under a stand-in root of the kept scene,
  // then up to that scene's roots. The stand-in is gone before anything else runs.
  SceneObject& standIn = kept->CreateObject("KeepAcrossLoads");
  object.SetParent(&standIn, true);
  object.SetParent(nullptr, true);
  _app.DestroyImmediate(standIn);
  return object.GetScene() == kept;
}

void KeepAcrossLoads::Reflect(Reflection::TypeBuilder<KeepAcrossLoads>& t) {
  t.Base<Component>();
}

void KeepAcrossLoads::Created() {
  Application* app = App();
  auto* manager = app ? app->GetSystem<SceneManager>() : nullptr;
  if (!manager) {
    Log::Warning("'" + Owner().Name() + "' asks to be kept across scene loads, but no scene manager runs");
    return;
  }
  manager->KeepAcrossLoads(Owner());
}

}  // namespace Vorn::Engine
