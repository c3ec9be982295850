/*
 * Takes scene objects and components out of the running game in two stages: callbacks and
 * detaching first, memory later. Destroy only queues a handle, and FlushDestroyQueue hands each
 * one still valid to DestroyImmediate, which does the work at once. DestroyHierarchy and
 * DestroyComponentNow then disable, run the destroy callback, mark dead and move ownership into
 * the released lists. FreeReleased empties those lists, and code that calls it must first see that
 * no callback is running.
 */
#include <algorithm>

#include "engine/runtime/Application.h"
#include "engine/runtime/ApplicationCallbacks.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/SceneObject.h"

namespace Vorn::Engine {

using Detail::ComponentsOf;

void Application::Destroy(SceneObject& object) {
  // A second request for a queued object stops here, so the queue holds it once.
  if (!object.IsAlive() || object._pendingDestroy) return;
  object._pendingDestroy = true;
  _destroyObjects.emplace_back(&object);
}

void Application::Destroy(Component& component) {
  if (!component.IsAlive()) return;
  // The same component may be queued twice; once the first entry has destroyed it, the second
  // finds an empty handle in FlushDestroyQueue.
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
  // Handles are taken before any callback runs, since callbacks may destroy some of these objects.
  const auto handles = SystemHandles(objects);
  const auto components = ComponentsOf(objects);
  // Disable before destroy, for the whole hierarchy.
  for (const auto& ref : components) {
    if (Component* c = ref.Get(); c && c->_live) DisableComponent(*c);
  }
  for (const auto& ref : components) {
    Component* c = ref.Get();
    // A component that was never created gets no destroy callback.
    if (c && c->_created && !c->_destroyCalled) {
      // Set before the call, so a nested destroy from inside the callback cannot run it again.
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
  // The disable callback may already have destroyed the component, which empties the handle.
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
    // Ownership moves out before the erase, so erasing drops only an empty pointer and the
    // component's memory stays.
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
    // The lists move to locals so that destructors can add to the members meanwhile; the loop then
    // takes another round.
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
  // Repeats until both queues are empty: an object queued by a component's callback goes in the
  // same round, a component queued by an object's callback in the next.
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

}  // namespace Vorn::Engine
