/*
 * Keeps the root objects of one scene and hands a newly adopted hierarchy to the Application when
 * it is active. An addition under a parent is passed on to that parent, so ownership stays with
 * whichever list holds the object. The searches run over a fresh snapshot of the whole tree, which
 * leaves out objects that are no longer alive.
 */
#include "engine/runtime/Scene.h"

#include "engine/runtime/Application.h"

namespace Vorn::Engine {

Scene::Scene(Application& app, std::string name) : _app(&app), _name(std::move(name)) {}

Scene::~Scene() = default;

SceneObject& Scene::Add(std::unique_ptr<SceneObject> object, SceneObject* parent) {
  if (parent) return parent->AddChild(std::move(object));
  SceneObject& ref = *object;
  ref._parent = nullptr;
  // The whole hierarchy needs its scene pointer before BringToLife, since App() finds the
  // Application through it.
  ref.SetSceneRecursive(this);
  _roots.Append(std::move(object));
  if (ref.ActiveInHierarchy()) _app->BringToLife(ref);
  return ref;
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
  return Add(std::make_unique<SceneObject>(std::move(name)), parent);
}

std::vector<SceneObject*> Scene::Roots() const {
  std::vector<SceneObject*> out;
  out.reserve(_roots.Count());
  _roots.ForEach([&](SceneObject& r) {
    if (r.IsAlive()) out.push_back(&r);
  });
  return out;
}

std::vector<SceneObject*> Scene::AllObjects() const {
  std::vector<SceneObject*> out;
  _roots.ForEach([&](SceneObject& r) {
    if (!r.IsAlive()) return;
    // Liveness is tested again for each object, as a child can be dead under a living root.
    for (SceneObject* o : r.Hierarchy()) {
      if (o->IsAlive()) out.push_back(o);
    }
  });
  return out;
}

SceneObject* Scene::Find(std::string_view name) const {
  for (SceneObject* o : AllObjects()) {
    if (o->Name() == name) return o;
  }
  return nullptr;
}

std::vector<SceneObject*> Scene::FindWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (SceneObject* o : AllObjects()) {
    if (o->CompareTag(tag)) out.push_back(o);
  }
  return out;
}

}  // namespace Vorn::Engine
