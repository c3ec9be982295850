/*
 * Builds and rearranges trees of scene objects, keeping the parent pointer, the scene pointer and
 * the owning list in step. Ownership runs downward through unique_ptr, while the raw _parent and
 * _scene pointers lead back up. Without a scene App() is null, so changes to an inert hierarchy
 * never reach the Application. Within a scene, links and flags are updated first, and effective
 * activity then decides whether the Application has to act.
 */
#include "engine/runtime/SceneObject.h"

#include <algorithm>

#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/SmallAllocator.h"

namespace Vorn::Engine {

SceneObject::SceneObject(std::string name) : Object(std::move(name)) {
  // Room for the transform and the few components most objects have, in one allocation.
  _components.reserve(4);
  // The transform is component 0 and owned by the list like the others; _transform is only a
  // shortcut to it, so that entry must stay for the object's whole life.
  auto transform = std::make_unique<Transform>();
  _transform = transform.get();
  _transform->_owner = this;
  _components.push_back(std::move(transform));
}

void* SceneObject::operator new(std::size_t bytes) {
  return SmallBlocks::Allocate(bytes, alignof(std::max_align_t));
}

void SceneObject::operator delete(void* object, std::size_t bytes) {
  SmallBlocks::Free(object, bytes, alignof(std::max_align_t));
}

// Components are popped one by one because a vector's own destructor leaves the order unspecified.
// The transform was added first and so goes last.
SceneObject::~SceneObject() {
  // Children first, then components in reverse order of addition.
  _children.Clear();
  while (!_components.empty()) _components.pop_back();
}

Application* SceneObject::App() const {
  return _scene ? &_scene->App() : nullptr;
}

const std::string& SceneObject::SourceFile() const {
  // Static, so that the returned reference outlives the call.
  static const std::string none;
  for (const SceneObject* o = this; o; o = o->_parent) {
    if (o->_sourceFile) return *o->_sourceFile;
  }
  return none;
}

void SceneObject::SetSourceFile(std::string file) {
  if (file.empty()) {
    _sourceFile.reset();
  } else if (!_sourceFile || *_sourceFile != file) {
    // A new string replaces the pointer instead of altering the shared one, so other objects
    // holding the old string keep their name.
    _sourceFile = std::make_shared<const std::string>(std::move(file));
  }
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
  Component& ref = *component;
  ref._owner = this;
  _components.push_back(std::move(component));
  if (Application* app = App(); app && ActiveInHierarchy()) {
    // CreateComponent may end with the component gone, so the Ref is tested first and stops the
    // rest of the condition from reading it. The other tests cover a component or object switched
    // off during that call, or a component already live.
    Ref<Component> alive(&ref);
    app->CreateComponent(ref);
    if (alive && ref._enabled && ActiveInHierarchy() && !ref._live) app->EnableComponent(ref);
  }
  return ref;
}

void SceneObject::DestroyComponentImmediate(Component& component) {
  SceneObject& owner = component.Owner();
  // With a scene the Application does the whole removal; the code below serves only inert objects.
  if (Application* app = owner.App()) {
    app->DestroyImmediate(component);
    return;
  }
  if (&component == owner._transform) {
    Log::Error("Cannot remove the transform of '" + owner.Name() + "'");
    return;
  }
  auto& list = owner._components;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
  if (it != list.end()) {
    // Marked before the erase, which frees the component and leaves the reference dangling.
    component.MarkDead();
    list.erase(it);
  }
}

std::vector<Component*> SceneObject::Components() const {
  std::vector<Component*> out;
  out.reserve(_components.size());
  for (const auto& c : _components) {
    if (c->IsAlive()) out.push_back(c.get());
  }
  return out;
}

SceneObject& SceneObject::AddChild(std::unique_ptr<SceneObject> child) {
  SceneObject& ref = *child;
  ref._parent = this;
  ref.SetSceneRecursive(_scene);
  _children.Append(std::move(child));
  // A world pose cached before the child had this parent no longer holds.
  ref._transform->Touch();
  if (Application* app = App(); app && ref.ActiveInHierarchy()) app->BringToLife(ref);
  return ref;
}

SceneObject& SceneObject::CreateChild(std::string name) {
  return AddChild(std::make_unique<SceneObject>(std::move(name)));
}

std::unique_ptr<SceneObject> SceneObject::DetachFromParent() {
  // An object without a parent must have a scene here, since _scene is dereferenced unchecked;
  // SetParent refuses the other case beforehand. _scene itself is left as it was, for the caller
  // to update.
  auto& siblings = _parent ? _parent->_children : _scene->_roots;
  std::unique_ptr<SceneObject> self = siblings.Take(*this);
  _parent = nullptr;
  return self;
}

void SceneObject::SetSceneRecursive(Scene* scene) {
  _scene = scene;
  _children.ForEach([scene](SceneObject& child) { child.SetSceneRecursive(scene); });
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
  if (parent == _parent) return;
  // The walk starts at the new parent itself, so an object is also refused as its own parent. With
  // A over B over C, moving A under C visits C, B and then A, which matches.
  for (SceneObject* p = parent; p; p = p->_parent) {
    if (p == this) {
      Log::Error("Cannot parent '" + Name() + "' under its own descendant '" + parent->Name() + "'");
      return;
    }
  }
  if (!_parent && !_scene) {
    Log::Error("Cannot reparent '" + Name() + "': nothing owns it yet; use AddChild or Scene::Add");
    return;
  }
  // A null parent means the root of the present scene; otherwise the object follows its new
  // parent, even into another scene.
  Scene* targetScene = parent ? parent->_scene : _scene;
  if (!targetScene && _scene) {
    Log::Error("Cannot move live scene object '" + Name() + "' under '" + parent->Name() +
               "', which is not in a scene");
    return;
  }
  if (!parent && !_scene) {
    Log::Error("Cannot move '" + Name() + "' to the root: it is not in a scene");
    return;
  }

  // Read before detaching, because the world values depend on the old chain of parents.
  const Vec3 position = _transform->Position();
  const Quat rotation = _transform->Rotation();
  const Vec3 scale = _transform->LossyScale();
  const bool wasActive = ActiveInHierarchy();

  std::unique_ptr<SceneObject> self = DetachFromParent();
  if (parent) {
    _parent = parent;
    parent->_children.Append(std::move(self));
  } else {
    _scene->_roots.Append(std::move(self));
  }
  SetSceneRecursive(targetScene);
  // The cached world pose was the old parent's; it is stale whatever happens next.
  _transform->Touch();

  if (worldPositionStays) {
    _transform->SetPosition(position);
    _transform->SetRotation(rotation);
    const Vec3 parentScale = parent ? parent->_transform->LossyScale() : Vec3(1);
    Vec3 local = scale;
    // A world scale of 6 under a parent scale of 2 becomes a local scale of 3. Where the parent's
    // scale is 0 no quotient exists, and the world value is used as it is.
    for (int i = 0; i < 3; ++i) local[i] = parentScale[i] != 0 ? scale[i] / parentScale[i] : scale[i];
    _transform->SetLocalScale(local);
  }

  const bool nowActive = ActiveInHierarchy();
  // Only a change in effective activity matters: a move between two active parents neither starts
  // nor stops anything.
  if (Application* app = App(); app && wasActive != nowActive) {
    if (nowActive) {
      app->BringToLife(*this);
    } else {
      app->Deactivate(*this);
    }
  }
}

std::size_t SceneObject::SiblingIndex() const {
  if (_parent) return _parent->_children.IndexOf(*this);
  // An object with neither parent nor scene reports 0.
  return _scene ? _scene->_roots.IndexOf(*this) : 0;
}

void SceneObject::SetSiblingIndex(std::size_t index) {
  if (!_parent && !_scene) return;
  auto& siblings = _parent ? _parent->_children : _scene->_roots;
  siblings.Move(*this, index);
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
  SceneObject* found = nullptr;
  _children.ForEach([&](SceneObject& child) {
    // Looks at direct children only. ForEach cannot stop early, so the test on found keeps the
    // first match when names repeat.
    if (!found && child.Name() == name && child.IsAlive()) found = &child;
  });
  return found;
}

std::vector<SceneObject*> SceneObject::Hierarchy() {
  // Depth first in child order. Children go on the stack last first, so the first child is
  // taken next; linear in the size of the hierarchy however wide or deep it is.
  std::vector<SceneObject*> out;
  std::vector<SceneObject*> pending{this};
  while (!pending.empty()) {
    SceneObject* o = pending.back();
    pending.pop_back();
    out.push_back(o);
    o->_children.ForEachReversed([&](SceneObject& child) { pending.push_back(&child); });
  }
  return out;
}

bool SceneObject::ActiveInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->_parent) {
    if (!o->_activeSelf) return false;
  }
  return true;
}

void SceneObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  const bool wasActive = ActiveInHierarchy();
  _activeSelf = active;
  const bool nowActive = ActiveInHierarchy();
  Application* app = App();
  // Under an inactive parent both values are false, so the flag is stored and the Application is
  // not called.
  if (!app || wasActive == nowActive || !IsAlive()) return;
  if (nowActive) {
    app->BringToLife(*this);
  } else {
    app->Deactivate(*this);
  }
}

void SceneObject::SetTag(std::string tag) {
  _tag = std::move(tag);
  if (Application* app = App()) app->MainCameraMayHaveChanged();
}

void SceneObject::SetLayer(int layer) {
  // A layer out of range is logged and the old one kept.
  if (layer < 0 || layer > 31) {
    Log::Error("Layer " + std::to_string(layer) + " of '" + Name() + "' is outside 0..31");
    return;
  }
  _layer = layer;
}

// Frees nothing: it marks this object, then its components, then each child in the same way, so
// the tree can still be walked afterwards.
void SceneObject::MarkDeadRecursive() {
  MarkDead();
  for (auto& c : _components) c->MarkDead();
  _children.ForEach([](SceneObject& child) { child.MarkDeadRecursive(); });
}

}  // namespace Vorn::Engine
