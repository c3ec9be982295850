#pragma once
// The frame loop and everything one running game shares: scenes, clocks, the shared
// random generator and the engine systems (physics, navigation, UI). Step() runs:
//   first-frame callbacks of new components,
//   fixed steps from the accumulator (physics-step callbacks, simulation, contact callbacks),
//   per-frame callbacks, after-update callbacks, routines, delayed calls,
//   end-of-frame destruction, the release point that frees what was destroyed, and
//   last the systems' FrameEnded (where the preference store commits the frame).
// Bringing a hierarchy to life runs every component's creation callback (which wires an
// entity) before any enable callback of the same hierarchy. Each per-frame callback has
// its own list, so the loop visits a component only for the callbacks its type overrides.

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/runtime/Random.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/Time.h"

namespace Vorn::Engine {

class Camera;

// A platform service that takes part in the frame loop.
class System {
 public:
  virtual ~System() = default;
  // Runs after the physics-step callbacks of each fixed step.
  virtual void FixedStep(float dt) {}
  // Runs after FixedStep, to deliver what the step produced (contacts).
  virtual void AfterFixedStep() {}
  // Runs once per frame after the per-frame callbacks of components, before the
  // after-update callbacks, so those see what the system moved.
  virtual void Update(const Time& time) {}
  // Runs once per frame after the routines.
  virtual void EndOfFrame() {}
  // Runs last in each frame, after end-of-frame destruction: everything the frame
  // changed, destroy callbacks included, is done by then.
  virtual void FrameEnded() {}
  // The application was paused or resumed; after the components' pause callbacks.
  virtual void ApplicationPaused(bool paused) {}
  // The application's window gained or lost the input focus.
  virtual void FocusChanged(bool focused) {}
  // The application quit; after every scene was unloaded.
  virtual void Quitting() {}
  // An object of a scene is about to be destroyed.
  virtual void ObjectDestroyed(SceneObject& object) {}
  virtual void ObjectActivityChanged(SceneObject& object, bool activeInHierarchy) {}
};

class Application {
 public:
  Application();
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  Time& GetTime() { return _time; }
  const Time& GetTime() const { return _time; }
  Random& GetRandom() { return _random; }

  // --- scenes
  Scene& CreateScene(std::string name);
  void UnloadScene(Scene& scene);
  std::size_t SceneCount() const { return _scenes.size(); }
  Scene& SceneAt(std::size_t index) const { return *_scenes.at(index); }
  Scene* FindScene(std::string_view name) const;
  // The first scene object of that name in any loaded scene.
  SceneObject* Find(std::string_view name) const;

  // --- frame loop
  void Step(float unscaledDeltaTime);
  void StepFrames(int frames, float unscaledDeltaTime);
  // Application pause (sent to the background) with its flag. The pause callbacks run only
  // when the flag changes, so a platform that reports the same state twice fires nothing.
  void SetPaused(bool paused);
  bool IsPaused() const { return _paused; }
  // Whether the window has the input focus (a run without one has it always). The
  // systems hear of a change; a game keeps running while out of focus.
  void SetFocused(bool focused);
  bool IsFocused() const { return _focused; }
  // Unloads every scene (disable and destroy callbacks run) and stops stepping.
  void Quit();
  bool HasQuit() const { return _quit; }

  // --- destruction
  void Destroy(SceneObject& object);
  void Destroy(Component& component);
  void DestroyImmediate(SceneObject& object);
  void DestroyImmediate(Component& component);
  // Frees what was destroyed. Destroyed objects and components are dead at once (handles
  // empty, callbacks done, detached from parent, scene and owner) but their memory stays
  // until here, so a chain of calls running through one of them stays safe. Step, Quit and
  // the destructor call it; tools and tests may too, but never from inside a callback.
  void ReleaseDestroyed();
  // Keeps `what` until the next release point: memory outside the engine's own objects
  // (a graph's removed nodes, say) that a chain running now may still read.
  void ReleaseLater(std::shared_ptr<void> what);
  // Destroyed objects, components and other memory waiting for ReleaseDestroyed.
  std::size_t ReleasePending() const {
    return _releasedObjects.size() + _releasedComponents.size() + _releasedOther.size();
  }

  // --- systems
  template <class T>
  T* GetSystem() const {
    auto it = _systemsByType.find(typeid(T));
    return it == _systemsByType.end() ? nullptr : static_cast<T*>(it->second);
  }
  template <class T, class... Args>
  T& AddSystem(Args&&... args) {
    auto system = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *system;
    _systemsByType[typeid(T)] = system.get();
    _systems.push_back(std::move(system));
    return ref;
  }

  // Runs `fn` on a component callback's behalf: an exception is logged with the component
  // and the callback name, and the caller goes on.
  static void Guard(const Component& component, const char* callback, const std::function<void()>& fn);

 private:
  // A system may add another from inside its own hook (an animator or tween made during a
  // frame); walking by index keeps the pass valid while the list grows, and the new
  // system takes part from then on.
  template <class F>
  void ForEachSystem(F&& f) {
    for (std::size_t i = 0; i < _systems.size(); ++i) f(*_systems[i]);
  }

  friend class Component;
  friend class SceneObject;
  friend class Scene;
  friend class Camera;

  struct RoutineEntry {
    Ref<Component> owner;
    // The owner as the index of scheduled work knows it; listed there while `indexed`.
    const Component* key;
    Routine::Handle handle;
    std::shared_ptr<bool> running;
    bool indexed = true;
  };
  struct DelayedCall {
    Ref<Component> owner;
    const Component* key;
    double due;
    std::function<void()> call;
    bool indexed = true;  // cleared when cancelled or taken to run
  };
  // What one component has scheduled, so that stopping or destroying it touches only that.
  struct Scheduled {
    std::vector<RoutineEntry*> routines;
    std::vector<DelayedCall*> delayedCalls;
  };
  // The components of one per-frame callback, in creation order. Leaving the list leaves
  // a hole, closed up when no pass is walking it.
  struct PassList {
    std::vector<Component*> entries;
    std::size_t holes = 0;
    int walking = 0;
  };

  // Lifecycle transitions, driven by SceneObject and Component.
  void BringToLife(SceneObject& root);
  void Deactivate(SceneObject& root);
  std::vector<Ref<SceneObject>> SystemHandles(const std::vector<SceneObject*>& objects) const;
  void NotifyActivity(const std::vector<Ref<SceneObject>>& objects, bool active);
  void CreateComponent(Component& component);
  void EnableComponent(Component& component);
  void DisableComponent(Component& component);
  void DestroyHierarchy(SceneObject& root);
  void DestroyComponentNow(Component& component);
  void ForgetComponent(Component& component);

  // --- per-callback lists
  // Every list but the first frame's, which holds only components waiting for it.
  static constexpr Component::Pass FramePasses[] = {Component::PassPhysicsStep, Component::PassUpdate,
                                                    Component::PassLateUpdate, Component::PassPause};
  static constexpr std::uint8_t Bit(Component::Pass pass) { return static_cast<std::uint8_t>(1u << pass); }
  void Enlist(Component::Pass pass, Component& component);
  void Delist(Component::Pass pass, Component& component);
  // The component's type left `pass` at its default: neither it nor any later component
  // of that type is visited for it again.
  void Retire(Component::Pass pass, Component& component);
  std::uint8_t KnownDefaults(const Component& component) const;
  void CloseHoles(Component::Pass pass);
  template <class F>
  void RunPass(Component::Pass pass, bool startedOnly, const char* callback, F&& call);
  void RunFirstFrames();
  template <class F>
  void RunCallback(Component& component, const char* callback, F&& f);

  RoutineHandle StartRoutine(Component& owner, Routine routine);
  void StopRoutines(const Component& owner);
  void Unindex(RoutineEntry& entry);
  bool Advance(RoutineEntry& entry);
  void RunRoutines();
  void RunDelayedCalls();
  void AddDelayedCall(Component& owner, double seconds, std::function<void()> call);
  void CancelDelayedCalls(const Component& owner);
  void Unindex(DelayedCall& call);
  void FlushDestroyQueue();
  void FreeReleased();

  // --- main camera
  void CameraEnabled(Camera& camera);
  void CameraDisabled(Camera& camera);
  void MainCameraMayHaveChanged() { _mainCamerasStale = true; }

  Time _time;
  Random _random;
  std::vector<std::unique_ptr<Scene>> _scenes;
  PassList _passes[Component::PassCount];
  // Per dynamic type, the passes known to be left at their default.
  // Keyed by the type_info's address, which every component made asks about, rather than
  // by its name, which would be hashed each time.
  std::unordered_map<const std::type_info*, std::uint8_t> _typeDefaults;
  std::uint64_t _nextOrder = 0;
  // Callbacks running now (nested ones count each); memory is released only at zero.
  int _callbackDepth = 0;
  std::vector<std::unique_ptr<RoutineEntry>> _routines;
  std::vector<std::unique_ptr<DelayedCall>> _delayedCalls;
  std::unordered_map<const Component*, Scheduled> _scheduled;
  std::vector<Ref<SceneObject>> _destroyObjects;
  std::vector<Ref<Component>> _destroyComponents;
  // Destroyed, dead and detached, kept until a safe point frees them.
  std::vector<std::unique_ptr<SceneObject>> _releasedObjects;
  std::vector<std::unique_ptr<Component>> _releasedComponents;
  std::vector<std::shared_ptr<void>> _releasedOther;
  // Enabled cameras, and the ones among them tagged as main, rebuilt when one of them is
  // enabled, disabled or retagged.
  std::vector<Camera*> _liveCameras;
  mutable std::vector<Camera*> _mainCameras;
  mutable bool _mainCamerasStale = true;
  std::vector<std::unique_ptr<System>> _systems;
  std::unordered_map<std::type_index, System*> _systemsByType;
  bool _paused = false;
  bool _focused = true;
  bool _quit = false;
};

}  // namespace Vorn::Engine
