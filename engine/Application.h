#pragma once
// The frame loop and everything one running game shares: scenes, clocks, the shared
// random generator and the engine systems (physics, navigation, UI). Step() runs:
//   first-frame callbacks of new components,
//   fixed steps from the accumulator (physics-step callbacks, simulation, contact callbacks),
//   per-frame callbacks, after-update callbacks, routines, delayed calls,
//   end-of-frame destruction.
// Bringing a hierarchy to life runs every component's creation callback (which wires an
// entity) before any enable callback of the same hierarchy.

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace Vorn::Engine {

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
  // Application pause (sent to the background) with its flag.
  void SetPaused(bool paused);
  bool IsPaused() const { return _paused; }
  // Unloads every scene (disable and destroy callbacks run) and stops stepping.
  void Quit();
  bool HasQuit() const { return _quit; }

  // --- destruction
  void Destroy(SceneObject& object);
  void Destroy(Component& component);
  void DestroyImmediate(SceneObject& object);
  void DestroyImmediate(Component& component);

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
  friend class Component;
  friend class SceneObject;
  friend class Scene;

  struct RoutineEntry {
    Ref<Component> owner;
    Routine::Handle handle;
    std::shared_ptr<bool> running;
    bool resumedThisFrame = false;
  };
  struct DelayedCall {
    Ref<Component> owner;
    double due;
    std::function<void()> call;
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

  RoutineHandle StartRoutine(Component& owner, Routine routine);
  void StopRoutines(const Component& owner);
  bool Advance(RoutineEntry& entry);
  void RunRoutines();
  void RunDelayedCalls();
  void AddDelayedCall(Component& owner, double seconds, std::function<void()> call);
  void CancelDelayedCalls(const Component& owner);
  void FlushDestroyQueue();
  void Compact();

  template <class F>
  void ForEachLive(const char* callback, F&& f);

  Time _time;
  Random _random;
  std::vector<std::unique_ptr<Scene>> _scenes;
  std::vector<Component*> _components;
  std::size_t _deadSlots = 0;
  std::vector<std::unique_ptr<RoutineEntry>> _routines;
  std::vector<DelayedCall> _delayedCalls;
  std::vector<Ref<SceneObject>> _destroyObjects;
  std::vector<Ref<Component>> _destroyComponents;
  std::vector<std::unique_ptr<System>> _systems;
  std::unordered_map<std::type_index, System*> _systemsByType;
  bool _paused = false;
  bool _quit = false;
};

}  // namespace Vorn::Engine
