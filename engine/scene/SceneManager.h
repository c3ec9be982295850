#pragma once
// Named scenes from the content folder, loaded in the background of the frame loop. A load
// reads its file a budget of units per frame (parse, build objects, read fields, rebuild
// graphs), then, in one frame, brings the new scene to life and unloads every other scene
// except the objects kept across loads. Added to an Application as a System; components
// and actions reach it through GetSystem<SceneManager>().

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "engine/runtime/Application.h"
#include "engine/runtime/Component.h"

namespace Vorn::Engine {

class SceneContent;
class SceneReading;

// What a caller holds of a requested load. A load that fails (no such scene, a file that
// is not a scene) is done at once or in the frame it fails, with Failed() set; the
// running scenes stay.
class SceneLoad {
 public:
  SceneLoad() = default;
  // 0 to 1; 1 once the new scene is in.
  float Progress() const;
  bool IsDone() const;
  bool Failed() const;
  const std::string& SceneName() const;
  explicit operator bool() const { return _state != nullptr; }

 private:
  friend class SceneManager;
  struct State;
  explicit SceneLoad(std::shared_ptr<State> state) : _state(std::move(state)) {}
  std::shared_ptr<State> _state;
};

class SceneManager final : public System {
 public:
  // The scene that holds the objects kept across loads.
  static constexpr std::string_view KeptSceneName = "KeptAcrossLoads";
  static constexpr std::size_t DefaultUnitsPerFrame = 64;

  SceneManager(Application& app, SceneContent& assets);
  ~SceneManager() override;

  // Requests the scene named `name` (the file <name>.scene.json anywhere below the content
  // folder). Loads run one after the other in request order.
  SceneLoad LoadScene(std::string_view name);
  // Reads and switches to the scene at once; null (logged) when it cannot be loaded.
  Scene* LoadSceneNow(std::string_view name);
  bool IsLoading() const { return !_queue.empty(); }

  // Moves a live object (leaving its parent, keeping its world pose) to the scene of kept
  // objects, which no load unloads. False, logged, for an object not in a scene.
  bool KeepAcrossLoads(SceneObject& object);
  // The last scene a load brought in, or null.
  Scene* CurrentScene() const;

  // Work units (one per object built, component read, object notified) per frame.
  void SetUnitsPerFrame(std::size_t units) { _unitsPerFrame = units == 0 ? 1 : units; }
  std::size_t UnitsPerFrame() const { return _unitsPerFrame; }

  void EndOfFrame() override;

 private:
  // The part of a load that is reading, out of 1; switching is the rest.
  static constexpr float ReadShare = 0.9f;

  bool Begin(SceneLoad::State& load);
  Scene* SwitchTo(SceneLoad::State& load, SceneReading& reading);
  void Fail(SceneLoad::State& load, const std::string& message);

  Application& _app;
  SceneContent& _assets;
  std::deque<std::shared_ptr<SceneLoad::State>> _queue;
  std::size_t _unitsPerFrame = DefaultUnitsPerFrame;
  std::string _current;
};

// Keeps its scene object across scene loads: on creation it hands the object to the
// application's SceneManager. Lets a scene file mark a loading overlay or a music player.
class KeepAcrossLoads final : public Component {
 public:
  static void Reflect(Reflection::TypeBuilder<KeepAcrossLoads>& t);

 protected:
  void Created() override;
};

}  // namespace Vorn::Engine
