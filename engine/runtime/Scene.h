#pragma once
// A loaded scene: owns its root scene objects. Adopting an object brings its whole
// hierarchy to life through the Application, wiring before enabling.

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/SceneObject.h"

namespace Vorn::Engine {

class Scene {
 public:
  Scene(Application& app, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return _name; }
  Application& App() const { return *_app; }

  // Adopts an inert hierarchy as a root (or under `parent`) and brings it to life.
  SceneObject& Add(std::unique_ptr<SceneObject> object, SceneObject* parent = nullptr);
  // A new live, empty object.
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);

  std::size_t RootCount() const { return _roots.Count(); }
  SceneObject& Root(std::size_t index) const { return _roots.At(index); }
  std::vector<SceneObject*> Roots() const;
  // First object of that name, depth first over the roots in order.
  SceneObject* Find(std::string_view name) const;
  std::vector<SceneObject*> FindWithTag(std::string_view tag) const;
  // Every object in the scene, roots in order, depth first.
  std::vector<SceneObject*> AllObjects() const;

 private:
  friend class SceneObject;
  friend class Application;

  Application* _app;
  std::string _name;
  SiblingList _roots;
  bool _unloading = false;
};

}  // namespace Vorn::Engine
