#include "engine/runtime/Application.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/reflection/Registry.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/SceneObject.h"

namespace Vorn::Engine {
namespace {

void ReportException(const Component& component, const char* callback, const char* what, bool configuration) {
  if (!configuration) {
    Log::Error(std::string("Exception in ") + callback + " of " + component.Describe() + ": " + what);
    return;
  }
  // A missing setting keeps its own words first ("levelBar is not set"); then where to
  // mend it: the component, its object's path and the file the object was read from.
  std::string place = Reflection::TypeNameOf(typeid(component));
  if (const SceneObject* owner = component.OwnerOrNull()) {
    std::string path = owner->Name();
    for (const SceneObject* p = owner->Parent(); p; p = p->Parent()) path.insert(0, p->Name() + "/");
    place += " on '" + path + "'";
    if (!owner->SourceFile().empty()) place += " from " + owner->SourceFile();
  }
  Log::Error(std::string(what) + " (" + place + ", in " + callback + ")");
}

// The callback may have destroyed its own component before it threw, so the component is
// looked up again by its id rather than touched through the old reference.
void ReportException(std::int64_t componentID, const char* callback, const char* what, bool configuration) {
  if (const auto* component = dynamic_cast<const Component*>(Object::FindByInstanceID(componentID))) {
    ReportException(*component, callback, what, configuration);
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
  } catch (const ConfigurationError& e) {
    ReportException(id, callback, e.what(), true);
  } catch (const std::exception& e) {
    ReportException(id, callback, e.what(), false);
  } catch (...) {
    ReportException(id, callback, "unknown exception", false);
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
  FreeReleased();
  for (auto& entry : _routines) {
    if (entry->handle) entry->handle.destroy();
  }
  _routines.clear();
}

void Application::Guard(const Component& component, const char* callback, const std::function<void()>& fn) {
  Application* app = component._app;
  if (app) ++app->_callbackDepth;
  Guarded(component, callback, fn);
  if (app) --app->_callbackDepth;
}

template <class F>
void Application::RunCallback(Component& component, const char* callback, F&& f) {
  ++_callbackDepth;
  Guarded(component, callback, std::forward<F>(f));
  --_callbackDepth;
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
  if (it == _scenes.end()) return;
  // A callback further up may still hold the scene (one that unloads its own scene), so
  // it goes with the next release point like the objects it held.
  ReleaseLater(std::shared_ptr<Scene>(std::move(*it)));
  _scenes.erase(it);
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
    ForEachSystem([&](System& system) { system.ObjectActivityChanged(*o, active); });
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
  component._order = ++_nextOrder;
  const std::uint8_t known = KnownDefaults(component);
  for (Component::Pass pass : FramePasses) {
    if (!(known & Bit(pass))) Enlist(pass, component);
  }
  RunCallback(component, "creation", [&] { component.Created(); });
}

void Application::EnableComponent(Component& component) {
  if (component._live || !component.IsAlive()) return;
  component._live = true;
  if (!component._started) Enlist(Component::PassFirstFrame, component);
  RunCallback(component, "enable", [&] { component.BecameEnabled(); });
}

void Application::DisableComponent(Component& component) {
  if (!component._live) return;
  component._live = false;
  StopRoutines(component);
  RunCallback(component, "disable", [&] { component.BecameDisabled(); });
}

// Drops every trace the loop keeps of a component: its list entries, routines and delayed
// calls. Cheap for one already forgotten.
void Application::ForgetComponent(Component& component) {
  for (int pass = 0; pass < Component::PassCount; ++pass) Delist(static_cast<Component::Pass>(pass), component);
  StopRoutines(component);
  CancelDelayedCalls(component);
}

// --- per-callback lists --------------------------------------------------------------

void Application::Enlist(Component::Pass pass, Component& component) {
  if (component._slots[pass] != Component::NoSlot) return;
  PassList& list = _passes[pass];
  component._slots[pass] = static_cast<std::uint32_t>(list.entries.size());
  list.entries.push_back(&component);
}

void Application::Delist(Component::Pass pass, Component& component) {
  const std::uint32_t slot = component._slots[pass];
  if (slot == Component::NoSlot) return;
  PassList& list = _passes[pass];
  if (slot < list.entries.size() && list.entries[slot] == &component) {
    list.entries[slot] = nullptr;
    ++list.holes;
  }
  component._slots[pass] = Component::NoSlot;
}

void Application::Retire(Component::Pass pass, Component& component) {
  _typeDefaults[&typeid(component)] |= Bit(pass);
  Delist(pass, component);
}

std::uint8_t Application::KnownDefaults(const Component& component) const {
  if (_typeDefaults.empty()) return 0;
  auto it = _typeDefaults.find(&typeid(component));
  return it == _typeDefaults.end() ? 0 : it->second;
}

// Closes the holes of a list once they are a quarter of it, so the work stays in
// proportion to what left; never while a pass walks the list.
void Application::CloseHoles(Component::Pass pass) {
  PassList& list = _passes[pass];
  if (list.walking || list.holes == 0 || list.holes * 4 < list.entries.size()) return;
  std::size_t w = 0;
  for (Component* c : list.entries) {
    if (!c) continue;
    c->_slots[pass] = static_cast<std::uint32_t>(w);
    list.entries[w++] = c;
  }
  list.entries.resize(w);
  list.holes = 0;
}

// Runs one callback for the listed components in creation order. Components listed
// during the pass wait for the next one. A component whose type leaves the callback at its
// default leaves the list.
template <class F>
void Application::RunPass(Component::Pass pass, bool startedOnly, const char* callback, F&& call) {
  PassList& list = _passes[pass];
  const std::uint8_t bit = Bit(pass);
  ++list.walking;
  const std::size_t n = list.entries.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list.entries[i];
    if (!c || !c->_live || (startedOnly && !c->_started)) continue;
    RunCallback(*c, callback, [&] { call(*c); });
    // A destroyed component's memory lasts until the end of the frame, so it can still be
    // asked.
    if (c->_defaults & bit) Retire(pass, *c);
  }
  --list.walking;
  CloseHoles(pass);
}

// First frames of the components that came alive since the last pass, in creation order;
// ones that come alive during the pass get theirs in the same pass.
void Application::RunFirstFrames() {
  PassList& pending = _passes[Component::PassFirstFrame];
  if (pending.walking) return;
  const std::uint8_t bit = Bit(Component::PassFirstFrame);
  std::vector<Component*> batch;
  while (!pending.entries.empty()) {
    batch.clear();
    batch.swap(pending.entries);
    pending.holes = 0;
    std::erase(batch, nullptr);
    for (Component* c : batch) c->_slots[Component::PassFirstFrame] = Component::NoSlot;
    const auto byCreation = [](const Component* a, const Component* b) { return a->_order < b->_order; };
    if (!std::is_sorted(batch.begin(), batch.end(), byCreation)) std::sort(batch.begin(), batch.end(), byCreation);
    ++pending.walking;
    for (Component* c : batch) {
      if (!c->_live || c->_started) continue;
      c->_started = true;
      if (KnownDefaults(*c) & bit) continue;
      RunCallback(*c, "first frame", [&] { c->FirstFrame(); });
      if (c->_defaults & bit) _typeDefaults[&typeid(*c)] |= bit;
    }
    --pending.walking;
  }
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
      RunCallback(*c, "destroy", [&] { c->Destroyed(); });
    }
  }
  if (!rootRef) return;  // a destroy callback already took it down
  for (const auto& ref : handles) {
    SceneObject* o = ref.Get();
    if (!o) continue;  // destroyed by a destroy callback, and reported then
    ForEachSystem([&](System& system) { system.ObjectDestroyed(*o); });
  }
  // Read the hierarchy again: callbacks may have added components or children to it.
  for (SceneObject* o : root.Hierarchy()) {
    for (std::size_t i = 0; i < o->ComponentCount(); ++i) ForgetComponent(o->ComponentAt(i));
  }
  root.MarkDeadRecursive();
  std::unique_ptr<SceneObject> owned = root.DetachFromParent();
  owned->SetSceneRecursive(nullptr);
  _releasedObjects.push_back(std::move(owned));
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
    RunCallback(component, "destroy", [&] { component.Destroyed(); });
  }
  if (!ref) return;
  ForgetComponent(component);
  component.MarkDead();
  SceneObject& owner = component.Owner();
  auto& list = owner._components;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
  if (it != list.end()) {
    _releasedComponents.push_back(std::move(*it));
    list.erase(it);
  }
}

void Application::ReleaseDestroyed() {
  if (_callbackDepth > 0) {
    Log::Error(
        "ReleaseDestroyed was called from inside a callback; what was destroyed is freed at the end of the frame");
    return;
  }
  FreeReleased();
}

void Application::ReleaseLater(std::shared_ptr<void> what) {
  if (what) _releasedOther.push_back(std::move(what));
}

void Application::FreeReleased() {
  // Freeing runs destructors, which may in principle destroy more.
  while (!_releasedComponents.empty() || !_releasedObjects.empty() || !_releasedOther.empty()) {
    auto components = std::move(_releasedComponents);
    auto objects = std::move(_releasedObjects);
    auto other = std::move(_releasedOther);
    _releasedComponents.clear();
    _releasedObjects.clear();
    _releasedOther.clear();
    other.clear();
    components.clear();
    objects.clear();
  }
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

void Application::Step(float unscaledDeltaTime) {
  if (_quit) return;
  if (!(unscaledDeltaTime >= 0)) unscaledDeltaTime = 0;
  Time& t = _time;
  ++t._frameCount;
  t._unscaledDeltaTime = unscaledDeltaTime;
  t._unscaledTime += unscaledDeltaTime;
  t._deltaTime = std::min(unscaledDeltaTime, t._maximumDeltaTime) * t._timeScale;
  t._gameTime += t._deltaTime;

  RunFirstFrames();

  t._fixedAccumulator += t._deltaTime;
  // A little slack so that 0.02 s frames give exactly one step despite rounding.
  while (t._fixedDeltaTime > 0 && t._fixedAccumulator + 1e-7 >= t._fixedDeltaTime) {
    t._fixedAccumulator -= t._fixedDeltaTime;
    t._fixedTime += t._fixedDeltaTime;
    t._inFixedStep = true;
    RunPass(Component::PassPhysicsStep, true, "physics step", [](Component& c) { c.FixedUpdate(); });
    ForEachSystem([&](System& system) { system.FixedStep(t._fixedDeltaTime); });
    ForEachSystem([&](System& system) { system.AfterFixedStep(); });
    t._inFixedStep = false;
  }
  if (t._fixedAccumulator < 0) t._fixedAccumulator = 0;

  RunPass(Component::PassUpdate, true, "update", [](Component& c) { c.Update(); });
  ForEachSystem([&](System& system) { system.Update(t); });
  RunPass(Component::PassLateUpdate, true, "late update", [](Component& c) { c.LateUpdate(); });
  RunRoutines();
  RunDelayedCalls();
  ForEachSystem([&](System& system) { system.EndOfFrame(); });
  FlushDestroyQueue();
  for (int pass = 0; pass < Component::PassCount; ++pass) CloseHoles(static_cast<Component::Pass>(pass));
  // A Step run from inside a callback leaves the freeing to the outer frame.
  if (_callbackDepth == 0) FreeReleased();
  ForEachSystem([](System& system) { system.FrameEnded(); });
}

void Application::StepFrames(int frames, float unscaledDeltaTime) {
  for (int i = 0; i < frames && !_quit; ++i) Step(unscaledDeltaTime);
}

void Application::SetPaused(bool paused) {
  if (_paused == paused) return;
  _paused = paused;
  RunPass(Component::PassPause, false, "application pause", [paused](Component& c) { c.ApplicationPaused(paused); });
  ForEachSystem([paused](System& system) { system.ApplicationPaused(paused); });
}

void Application::SetFocused(bool focused) {
  if (_focused == focused) return;
  _focused = focused;
  ForEachSystem([focused](System& system) { system.FocusChanged(focused); });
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
  if (_callbackDepth == 0) FreeReleased();
  ForEachSystem([](System& system) { system.Quitting(); });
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
  entry->key = &owner;
  entry->handle = handle;
  entry->running = std::make_shared<bool>(true);
  RoutineHandle result(entry->running);
  RoutineEntry* raw = entry.get();
  _scheduled[&owner].routines.push_back(raw);
  _routines.push_back(std::move(entry));
  ++_callbackDepth;
  Advance(*raw);
  --_callbackDepth;
  return result;
}

void Application::StopRoutines(const Component& owner) {
  if (_scheduled.empty()) return;
  auto it = _scheduled.find(&owner);
  if (it == _scheduled.end()) return;
  for (RoutineEntry* entry : it->second.routines) {
    *entry->running = false;
    entry->indexed = false;
  }
  it->second.routines.clear();
  if (it->second.delayedCalls.empty()) _scheduled.erase(it);
}

void Application::Unindex(RoutineEntry& entry) {
  if (!entry.indexed) return;
  entry.indexed = false;
  auto it = _scheduled.find(entry.key);
  if (it == _scheduled.end()) return;
  std::erase(it->second.routines, &entry);
  if (it->second.routines.empty() && it->second.delayedCalls.empty()) _scheduled.erase(it);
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
        ReportException(*entry.owner, "routine condition", e.what(),
                        dynamic_cast<const ConfigurationError*>(&e) != nullptr);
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
        if (entry.owner) {
          ReportException(*entry.owner, "routine", e.what(), dynamic_cast<const ConfigurationError*>(&e) != nullptr);
        }
      } catch (...) {
        if (entry.owner) ReportException(*entry.owner, "routine", "unknown exception", false);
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
    if (!*entry.running) continue;
    ++_callbackDepth;
    Advance(entry);
    --_callbackDepth;
  }
  // Frames are destroyed only here, never while one of them is executing.
  auto finished = std::stable_partition(_routines.begin(), _routines.end(), [](const auto& e) { return *e->running; });
  for (auto it = finished; it != _routines.end(); ++it) {
    Unindex(**it);
    if ((*it)->handle) (*it)->handle.destroy();
  }
  _routines.erase(finished, _routines.end());
}

// --- delayed calls -------------------------------------------------------------------

void Application::AddDelayedCall(Component& owner, double seconds, std::function<void()> call) {
  auto entry = std::make_unique<DelayedCall>();
  entry->owner.Reset(&owner);
  entry->key = &owner;
  entry->due = WaitEnd(_time.GameTime(), std::max(0.0, seconds));
  entry->call = std::move(call);
  _scheduled[&owner].delayedCalls.push_back(entry.get());
  _delayedCalls.push_back(std::move(entry));
}

// Cancelled calls leave the index at once and drop what they captured; the next pass over
// the delayed calls removes their entries.
void Application::CancelDelayedCalls(const Component& owner) {
  if (_scheduled.empty()) return;
  auto it = _scheduled.find(&owner);
  if (it == _scheduled.end()) return;
  for (DelayedCall* call : it->second.delayedCalls) {
    call->indexed = false;
    call->call = nullptr;
  }
  it->second.delayedCalls.clear();
  if (it->second.routines.empty()) _scheduled.erase(it);
}

void Application::Unindex(DelayedCall& call) {
  if (!call.indexed) return;
  call.indexed = false;
  auto it = _scheduled.find(call.key);
  if (it == _scheduled.end()) return;
  std::erase(it->second.delayedCalls, &call);
  if (it->second.routines.empty() && it->second.delayedCalls.empty()) _scheduled.erase(it);
}

void Application::RunDelayedCalls() {
  if (_delayedCalls.empty()) return;
  const double now = _time.GameTime();
  std::vector<std::unique_ptr<DelayedCall>> due;
  std::erase_if(_delayedCalls, [&](std::unique_ptr<DelayedCall>& d) {
    if (!d->indexed) return true;
    if (!d->owner) {
      Unindex(*d);
      return true;
    }
    if (d->due > now) return false;
    Unindex(*d);
    due.push_back(std::move(d));
    return true;
  });
  std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a->due < b->due; });
  for (auto& d : due) {
    if (Component* owner = d->owner.Get()) RunCallback(*owner, "delayed call", d->call);
  }
}

// --- main camera ---------------------------------------------------------------------

void Application::CameraEnabled(Camera& camera) {
  _liveCameras.push_back(&camera);
  _mainCamerasStale = true;
}

void Application::CameraDisabled(Camera& camera) {
  std::erase(_liveCameras, &camera);
  _mainCamerasStale = true;
}

}  // namespace Vorn::Engine
