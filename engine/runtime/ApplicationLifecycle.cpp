#include <algorithm>

#include "engine/runtime/Application.h"
#include "engine/runtime/ApplicationCallbacks.h"
#include "engine/runtime/SceneObject.h"

namespace Vorn::Engine {

namespace Detail {

std::vector<Ref<Component>> ComponentsOf(const std::vector<SceneObject*>& objects) {
  std::vector<Ref<Component>> out;
  for (SceneObject* o : objects) {
    for (std::size_t i = 0; i < o->ComponentCount(); ++i) out.emplace_back(&o->ComponentAt(i));
  }
  return out;
}

}  // namespace Detail

using Detail::ComponentsOf;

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

}  // namespace Vorn::Engine
