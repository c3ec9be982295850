#include "engine/runtime/Application.h"

#include <algorithm>
#include <exception>

#include "engine/reflection/Registry.h"
#include "engine/runtime/ApplicationCallbacks.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/SceneObject.h"

namespace Vorn::Engine {

namespace Detail {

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

void ReportException(std::int64_t componentID, const char* callback, const char* what, bool configuration) {
  if (const auto* component = dynamic_cast<const Component*>(Object::FindByInstanceID(componentID))) {
    ReportException(*component, callback, what, configuration);
  } else {
    Log::Error(std::string("Exception in ") + callback + " of a component destroyed during that callback: " + what);
  }
}

}  // namespace Detail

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
  Detail::Guarded(component, callback, fn);
  if (app) --app->_callbackDepth;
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
