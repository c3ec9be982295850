#include "engine/Application.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/Log.h"

namespace Vorn::Engine {
namespace {

constexpr std::size_t NoSlot = static_cast<std::size_t>(-1);

void ReportException(const Component& component, const char* callback, const char* what) {
  Log::Error(std::string("Exception in ") + callback + " of " + component.Describe() + ": " + what);
}

// The callback may have destroyed its own component before it threw, so the component is
// looked up again by its id rather than touched through the old reference.
void ReportException(std::int64_t componentID, const char* callback, const char* what) {
  if (const auto* component = dynamic_cast<const Component*>(Object::FindByInstanceID(componentID))) {
    ReportException(*component, callback, what);
  } else {
    Log::Error(std::string("Exception in ") + callback + " of a component destroyed during that callback: " + what);
  }
}

// Runs one callback; an exception is logged and the frame goes on.
template <class F>
void Guarded(const Component& component, const char* callback, F&& f) {
  const std::int64_t id = component.InstanceID();
  try {
    f();
  } catch (const std::exception& e) {
    ReportException(id, callback, e.what());
  } catch (...) {
    ReportException(id, callback, "unknown exception");
  }
}

// Frame times arrive as floats and add up in double clocks, so after a wait of `seconds`
// the clock may stand a rounding error short of the exact end, an error that grows with
// the number of frames. A wait ends within that error, not a whole frame late.
double WaitEnd(double now, double seconds) {
  return now + seconds - 1e-6 * (1.0 + std::abs(seconds));
}

std::vector<Ref<Component>> ComponentsOf(const std::vector<SceneObject*>& objects) {
  std::vector<Ref<Component>> out;
  for (SceneObject* o : objects) {
    for (std::size_t i = 0; i < o->ComponentCount(); ++i) out.emplace_back(&o->ComponentAt(i));
  }
  return out;
}

}  // namespace

Application::Application() = default;

Application::~Application() {
  Quit();
  for (auto& entry : _routines) {
    if (entry->handle) entry->handle.destroy();
  }
  _routines.clear();
}

void Application::Guard(const Component& component, const char* callback, const std::function<void()>& fn) {
  Guarded(component, callback, fn);
}

// --- scenes ------------------------------------------------------------------------

Scene& Application::CreateScene(std::string name) {
  _scenes.push_back(std::make_unique<Scene>(*this, std::move(name)));
  return *_scenes.back();
}

void Application::UnloadScene(Scene& scene) {
  auto it = std::find_if(_scenes.begin(), _scenes.end(), [&](const auto& s) { return s.get() == &scene; });
  // A destroy callback may unload the scene that is unloading it; the outer call finishes.
  if (it == _scenes.end() || scene._unloading) return;
  scene._unloading = true;
  const auto roots = scene.Roots();
  const std::vector<Ref<SceneObject>> handles(roots.begin(), roots.end());
  for (const auto& ref : handles) {
    if (SceneObject* root = ref.Get()) DestroyImmediate(*root);
  }
  it = std::find_if(_scenes.begin(), _scenes.end(), [&](const auto& s) { return s.get() == &scene; });
  if (it != _scenes.end()) _scenes.erase(it);
}

Scene* Application::FindScene(std::string_view name) const {
  for (const auto& s : _scenes) {
    if (s->Name() == name) return s.get();
  }
  return nullptr;
}

SceneObject* Application::Find(std::string_view name) const {
  for (const auto& s : _scenes) {
    if (SceneObject* o = s->Find(name)) return o;
  }
  return nullptr;
}

// --- lifecycle -----------------------------------------------------------------------

void Application::BringToLife(SceneObject& root) {
  std::vector<SceneObject*> objects;
  for (SceneObject* o : root.Hierarchy()) {
    if (o->ActiveInHierarchy()) objects.push_back(o);
  }
  const auto handles = SystemHandles(objects);
  const auto components = ComponentsOf(objects);
  // Creation of every component of the hierarchy first: an entity wires its graph here,
  // so no enable or first-frame firing can miss its listeners.
  for (const auto& ref : components) {
    Component* c = ref.Get();
    if (c && !c->_created && c->_owner->ActiveInHierarchy()) CreateComponent(*c);
  }
  for (const auto& ref : components) {
    Component* c = ref.Get();
    if (c && c->_created && c->_enabled && !c->_live && c->_owner->ActiveInHierarchy()) EnableComponent(*c);
  }
  NotifyActivity(handles, true);
}

// Handles to the objects, for telling the systems about them after callbacks ran; none
// when there is no system to tell.
std::vector<Ref<SceneObject>> Application::SystemHandles(const std::vector<SceneObject*>& objects) const {
  if (_systems.empty()) return {};
  return {objects.begin(), objects.end()};
}

// Callbacks may destroy objects of the hierarchy they run in; systems hear only about the
// objects that are still there, and only about those whose activity is still the new one.
void Application::NotifyActivity(const std::vector<Ref<SceneObject>>& objects, bool active) {
  for (const auto& ref : objects) {
    SceneObject* o = ref.Get();
    if (!o || o->ActiveInHierarchy() != active) continue;
    for (auto& system : _systems) system->ObjectActivityChanged(*o, active);
  }
}

void Application::Deactivate(SceneObject& root) {
  const auto objects = root.Hierarchy();
  const auto handles = SystemHandles(objects);
  for (const auto& ref : ComponentsOf(objects)) {
    if (Component* c = ref.Get(); c && c->_live) DisableComponent(*c);
  }
  NotifyActivity(handles, false);
}

void Application::CreateComponent(Component& component) {
  if (component._created) return;
  component._created = true;
  component._app = this;
  component._slot = _components.size();
  _components.push_back(&component);
  Guarded(component, "creation", [&] { component.Created(); });
}

void Application::EnableComponent(Component& component) {
  if (component._live || !component.IsAlive()) return;
  component._live = true;
  Guarded(component, "enable", [&] { component.BecameEnabled(); });
}

void Application::DisableComponent(Component& component) {
  if (!component._live) return;
  component._live = false;
  StopRoutines(component);
  Guarded(component, "disable", [&] { component.BecameDisabled(); });
}

void Application::ForgetComponent(Component& component) {
  if (component._slot != NoSlot && component._slot < _components.size() && _components[component._slot] == &component) {
    _components[component._slot] = nullptr;
    ++_deadSlots;
  }
  component._slot = NoSlot;
}

void Application::Destroy(SceneObject& object) {
  if (!object.IsAlive() || object._pendingDestroy) return;
  object._pendingDestroy = true;
  _destroyObjects.emplace_back(&object);
}

void Application::Destroy(Component& component) {
  if (!component.IsAlive()) return;
  _destroyComponents.emplace_back(&component);
}

void Application::DestroyImmediate(SceneObject& object) {
  if (!object.IsAlive()) return;
  if (!object._scene) {
    Log::Error("DestroyImmediate of '" + object.Name() + "': it is not in a scene; its owner frees it");
    return;
  }
  DestroyHierarchy(object);
}

void Application::DestroyHierarchy(SceneObject& root) {
  const Ref<SceneObject> rootRef(&root);
  const auto objects = root.Hierarchy();
  for (SceneObject* o : objects) o->_destroying = true;
  const auto handles = SystemHandles(objects);
  const auto components = ComponentsOf(objects);
  // Disable before destroy, for the whole hierarchy.
  for (const auto& ref : components) {
    if (Component* c = ref.Get(); c && c->_live) DisableComponent(*c);
  }
  for (const auto& ref : components) {
    Component* c = ref.Get();
    if (c && c->_created && !c->_destroyCalled) {
      c->_destroyCalled = true;
      Guarded(*c, "destroy", [&] { c->Destroyed(); });
    }
  }
  if (!rootRef) return;  // a destroy callback already took it down
  for (const auto& ref : handles) {
    SceneObject* o = ref.Get();
    if (!o) continue;  // destroyed by a destroy callback, and reported then
    for (auto& system : _systems) system->ObjectDestroyed(*o);
  }
  for (const auto& ref : components) {
    if (Component* c = ref.Get()) {
      ForgetComponent(*c);
      CancelDelayedCalls(*c);
    }
  }
  root.MarkDeadRecursive();
  std::unique_ptr<SceneObject> owned = root.DetachFromParent();
  owned.reset();
}

void Application::DestroyImmediate(Component& component) {
  if (!component.IsAlive()) return;
  if (dynamic_cast<Transform*>(&component)) {
    Log::Error("Cannot destroy the transform of '" + component.Owner().Name() + "'; destroy the scene object");
    return;
  }
  DestroyComponentNow(component);
}

void Application::DestroyComponentNow(Component& component) {
  const Ref<Component> ref(&component);
  if (component._live) DisableComponent(component);
  if (ref && component._created && !component._destroyCalled) {
    component._destroyCalled = true;
    Guarded(component, "destroy", [&] { component.Destroyed(); });
  }
  if (!ref) return;
  ForgetComponent(component);
  CancelDelayedCalls(component);
  component.MarkDead();
  SceneObject& owner = component.Owner();
  auto& list = owner._components;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
  if (it != list.end()) list.erase(it);
}

void Application::FlushDestroyQueue() {
  while (!_destroyComponents.empty() || !_destroyObjects.empty()) {
    auto components = std::move(_destroyComponents);
    _destroyComponents.clear();
    for (const auto& ref : components) {
      if (Component* c = ref.Get()) DestroyImmediate(*c);
    }
    auto objects = std::move(_destroyObjects);
    _destroyObjects.clear();
    for (const auto& ref : objects) {
      if (SceneObject* o = ref.Get()) DestroyImmediate(*o);
    }
  }
}

// --- frame loop ----------------------------------------------------------------------

template <class F>
void Application::ForEachLive(const char* callback, F&& f) {
  const std::size_t n = _components.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = _components[i];
    if (c && c->_live && c->_started) Guarded(*c, callback, [&] { f(*c); });
  }
}

void Application::Step(float unscaledDeltaTime) {
  if (_quit) return;
  if (!(unscaledDeltaTime >= 0)) unscaledDeltaTime = 0;
  Time& t = _time;
  ++t._frameCount;
  t._unscaledDeltaTime = unscaledDeltaTime;
  t._unscaledTime += unscaledDeltaTime;
  t._deltaTime = std::min(unscaledDeltaTime, t._maximumDeltaTime) * t._timeScale;
  t._gameTime += t._deltaTime;

  // First frame of components that came alive since the last frame. Ones that come alive
  // during this pass get theirs in the same pass.
  for (std::size_t i = 0; i < _components.size(); ++i) {
    Component* c = _components[i];
    if (c && c->_live && !c->_started) {
      c->_started = true;
      Guarded(*c, "first frame", [&] { c->FirstFrame(); });
    }
  }

  t._fixedAccumulator += t._deltaTime;
  // A little slack so that 0.02 s frames give exactly one step despite rounding.
  while (t._fixedDeltaTime > 0 && t._fixedAccumulator + 1e-7 >= t._fixedDeltaTime) {
    t._fixedAccumulator -= t._fixedDeltaTime;
    t._fixedTime += t._fixedDeltaTime;
    t._inFixedStep = true;
    ForEachLive("physics step", [](Component& c) { c.FixedUpdate(); });
    for (auto& system : _systems) system->FixedStep(t._fixedDeltaTime);
    for (auto& system : _systems) system->AfterFixedStep();
    t._inFixedStep = false;
  }
  if (t._fixedAccumulator < 0) t._fixedAccumulator = 0;

  ForEachLive("update", [](Component& c) { c.Update(); });
  for (auto& system : _systems) system->Update(t);
  ForEachLive("late update", [](Component& c) { c.LateUpdate(); });
  RunRoutines();
  RunDelayedCalls();
  for (auto& system : _systems) system->EndOfFrame();
  FlushDestroyQueue();
  Compact();
}

void Application::StepFrames(int frames, float unscaledDeltaTime) {
  for (int i = 0; i < frames && !_quit; ++i) Step(unscaledDeltaTime);
}

void Application::SetPaused(bool paused) {
  _paused = paused;
  const std::size_t n = _components.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = _components[i];
    if (c && c->_live) Guarded(*c, "application pause", [&] { c->ApplicationPaused(paused); });
  }
}

void Application::Quit() {
  if (_quit) return;
  // Set first, so that a Quit from a callback of the unloading does not start over. A scene
  // that was already unloading when Quit came (from one of its callbacks) is finished by
  // that unload.
  _quit = true;
  while (true) {
    auto it = std::find_if(_scenes.rbegin(), _scenes.rend(), [](const auto& s) { return !s->_unloading; });
    if (it == _scenes.rend()) break;
    UnloadScene(**it);
  }
}

void Application::Compact() {
  if (_deadSlots < 64 && _deadSlots * 2 < _components.size()) return;
  std::size_t w = 0;
  for (std::size_t r = 0; r < _components.size(); ++r) {
    if (Component* c = _components[r]) {
      c->_slot = w;
      _components[w++] = c;
    }
  }
  _components.resize(w);
  _deadSlots = 0;
}

// --- routines ------------------------------------------------------------------------

RoutineHandle Application::StartRoutine(Component& owner, Routine routine) {
  if (!owner._live) {
    Log::Error("Cannot start a routine on " + owner.Describe() + ": it is not active and enabled");
    return {};
  }
  Routine::Handle handle = routine.Release();
  if (!handle) return {};
  auto entry = std::make_unique<RoutineEntry>();
  entry->owner.Reset(&owner);
  entry->handle = handle;
  entry->running = std::make_shared<bool>(true);
  RoutineHandle result(entry->running);
  RoutineEntry* raw = entry.get();
  _routines.push_back(std::move(entry));
  Advance(*raw);
  return result;
}

void Application::StopRoutines(const Component& owner) {
  for (auto& entry : _routines) {
    if (entry->owner.Get() == &owner) *entry->running = false;
  }
}

// Resumes the innermost awaited routine of `entry` if its wait is over, and goes on
// through finished children. Returns false once the whole routine has ended.
bool Application::Advance(RoutineEntry& entry) {
  if (!*entry.running || !entry.owner || !entry.owner->_live) {
    *entry.running = false;
    return false;
  }
  Routine::Handle current = entry.handle;
  while (current.promise().wait == Routine::WaitKind::Child && current.promise().child) {
    current = current.promise().child;
  }
  auto& p = current.promise();
  bool ready = false;
  switch (p.wait) {
    case Routine::WaitKind::None:
    case Routine::WaitKind::Child: ready = true; break;
    case Routine::WaitKind::NextFrame: ready = _time._frameCount > static_cast<std::uint64_t>(p.until); break;
    case Routine::WaitKind::GameTime: ready = _time.GameTime() >= p.until; break;
    case Routine::WaitKind::UnscaledTime: ready = _time.UnscaledTime() >= p.until; break;
    case Routine::WaitKind::Condition: try { ready = !p.condition || p.condition();
      } catch (const std::exception& e) {
        ReportException(*entry.owner, "routine condition", e.what());
        *entry.running = false;
        return false;
      }
      break;
  }
  if (!ready) return true;

  while (true) {
    current.resume();
    auto& promise = current.promise();
    if (promise.error) {
      try {
        std::rethrow_exception(promise.error);
      } catch (const std::exception& e) {
        if (entry.owner) ReportException(*entry.owner, "routine", e.what());
      } catch (...) {
        if (entry.owner) ReportException(*entry.owner, "routine", "unknown exception");
      }
      *entry.running = false;
      return false;
    }
    if (current.done()) {
      if (current == entry.handle) {
        *entry.running = false;
        return false;
      }
      Routine::Handle parent = promise.parent;
      parent.promise().child = {};
      current.destroy();
      parent.promise().wait = Routine::WaitKind::None;
      current = parent;
      if (!*entry.running || !entry.owner || !entry.owner->_live) return false;
      continue;
    }
    switch (promise.wait) {
      case Routine::WaitKind::NextFrame: promise.until = static_cast<double>(_time._frameCount); break;
      case Routine::WaitKind::GameTime: promise.until = WaitEnd(_time.GameTime(), promise.waitSeconds); break;
      case Routine::WaitKind::UnscaledTime: promise.until = WaitEnd(_time.UnscaledTime(), promise.waitSeconds); break;
      default: break;
    }
    if (promise.wait == Routine::WaitKind::Child && promise.child) {
      current = promise.child;
      if (!*entry.running || !entry.owner || !entry.owner->_live) return false;
      continue;
    }
    return *entry.running;
  }
}

void Application::RunRoutines() {
  const std::size_t n = _routines.size();
  for (std::size_t i = 0; i < n && i < _routines.size(); ++i) {
    RoutineEntry& entry = *_routines[i];
    if (*entry.running) Advance(entry);
  }
  // Frames are destroyed only here, never while one of them is executing.
  auto finished = std::stable_partition(_routines.begin(), _routines.end(), [](const auto& e) { return *e->running; });
  for (auto it = finished; it != _routines.end(); ++it) {
    if ((*it)->handle) (*it)->handle.destroy();
  }
  _routines.erase(finished, _routines.end());
}

// --- delayed calls -------------------------------------------------------------------

void Application::AddDelayedCall(Component& owner, double seconds, std::function<void()> call) {
  _delayedCalls.push_back({Ref<Component>(&owner), WaitEnd(_time.GameTime(), std::max(0.0, seconds)), std::move(call)});
}

void Application::CancelDelayedCalls(const Component& owner) {
  std::erase_if(_delayedCalls, [&](const DelayedCall& d) { return d.owner.Get() == &owner || !d.owner; });
}

void Application::RunDelayedCalls() {
  const double now = _time.GameTime();
  std::vector<DelayedCall> due;
  std::erase_if(_delayedCalls, [&](DelayedCall& d) {
    if (!d.owner) return true;
    if (d.due > now) return false;
    due.push_back(std::move(d));
    return true;
  });
  std::stable_sort(due.begin(), due.end(), [](const DelayedCall& a, const DelayedCall& b) { return a.due < b.due; });
  for (auto& d : due) {
    if (Component* owner = d.owner.Get()) Guarded(*owner, "delayed call", d.call);
  }
}

}  // namespace Vorn::Engine
