#pragma once
// A scene object: a transform, an ordered list of components and owned children. An
// object built outside a scene is inert (no callbacks) until a Scene adopts it; that is
// how loaders and templates assemble hierarchies before anything runs.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/SiblingList.h"
#include "engine/runtime/Transform.h"

namespace Vorn::Engine {

class Scene;

class SceneObject final : public Object {
 public:
  explicit SceneObject(std::string name = "SceneObject");
  ~SceneObject() override;

  Transform& GetTransform() const { return *_transform; }
  Scene* GetScene() const { return _scene; }
  Application* App() const;

  // --- components, in the order the object holds them (the transform first)
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    AddComponent(std::unique_ptr<Component>(std::move(component)));
    return ref;
  }
  Component& AddComponent(std::unique_ptr<Component> component);

  // The first component that is a T or derives from T.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : _components) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) out.push_back(t);
    }
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  std::size_t ComponentCount() const { return _components.size(); }
  Component& ComponentAt(std::size_t index) const { return *_components.at(index); }
  std::vector<Component*> Components() const;
  // Removes a component at once: with its disable and destroy callbacks on a live object,
  // without callbacks on an inert one. The transform cannot be removed.
  static void DestroyComponentImmediate(Component& component);

  // --- hierarchy
  SceneObject* Parent() const { return _parent; }
  std::size_t ChildCount() const { return _children.Count(); }
  SceneObject& Child(std::size_t index) const { return _children.At(index); }
  // Adopts `child` as the last child. A child added to a live object comes alive with it.
  SceneObject& AddChild(std::unique_ptr<SceneObject> child);
  SceneObject& CreateChild(std::string name);
  // Moves this object under `parent` (or to the root of its scene when null).
  void SetParent(SceneObject* parent, bool worldPositionStays = true);
  std::size_t SiblingIndex() const;
  void SetSiblingIndex(std::size_t index);
  SceneObject* FindChild(std::string_view name) const;
  // Every object of the hierarchy, this one first, depth first in child order.
  std::vector<SceneObject*> Hierarchy();

  // --- activity
  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  const std::string& Tag() const { return _tag; }
  void SetTag(std::string tag);
  bool CompareTag(std::string_view tag) const { return _tag == tag; }
  int Layer() const { return _layer; }
  void SetLayer(int layer);

  // From the small-block pools, as components are.
  static void* operator new(std::size_t bytes);
  static void operator delete(void* object, std::size_t bytes);

  // The file the object's hierarchy was read from (a scene or template file), found on the
  // object or the nearest parent that has one; empty for objects made in code. Messages
  // about an object's settings name it.
  const std::string& SourceFile() const;
  void SetSourceFile(std::string file);

  // Set once the object was part of a live scene; inert objects have not been.
  bool IsLive() const { return _scene != nullptr; }
  // True from the moment the destruction of the object (or of a parent) begins, through
  // its disable and destroy callbacks: a component that is going with its whole object
  // need not undo its links to the object's other components.
  bool IsBeingDestroyed() const { return _destroying; }

 private:
  friend class Scene;
  friend class Application;
  friend class Transform;
  friend class SiblingList;

  std::unique_ptr<SceneObject> DetachFromParent();
  void SetSceneRecursive(Scene* scene);
  void MarkDeadRecursive();

  Transform* _transform = nullptr;
  std::vector<std::unique_ptr<Component>> _components;
  SiblingList _children;
  // This object's place in its parent's children or its scene's roots.
  std::size_t _siblingSlot = 0;
  SceneObject* _parent = nullptr;
  Scene* _scene = nullptr;
  bool _activeSelf = true;
  bool _pendingDestroy = false;
  bool _destroying = false;
  std::string _tag = "Untagged";
  int _layer = 0;
  // Shared by the roots read from one file; most objects hold none.
  std::shared_ptr<const std::string> _sourceFile;
};

template <class T>
T* Component::GetComponent() const {
  return _owner ? _owner->GetComponent<T>() : nullptr;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !ActiveInHierarchy()) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  T* found = nullptr;
  _children.ForEach([&](SceneObject& child) {
    if (!found) found = child.GetComponentInChildren<T>(includeInactive);
  });
  return found;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
  for (const SceneObject* o = this; o; o = o->_parent) {
    if (auto* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

}  // namespace Vorn::Engine
