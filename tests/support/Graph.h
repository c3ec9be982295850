#pragma once
// Assembling graphs in tests the way the editing tool would: nodes get identifiers and
// their ports parents, connections are stored entries.

#include <memory>
#include <string>

#include "core/base/CoreEntity.h"
#include "core/base/Extensions.h"
#include "engine/runtime/SceneObject.h"

namespace Vorn::Testing {

class GraphBuilder {
 public:
  explicit GraphBuilder(std::string name = "Graph");

  Core::Base::CoreEntity& Entity() { return *_entity; }
  Engine::SceneObject& Object() { return *_object; }
  // Hands the inert object over, e.g. to World::Spawn.
  std::unique_ptr<Engine::SceneObject> Release() { return std::move(_owned); }

  template <class T>
  T& Component() {
    auto* c = Core::Base::CoreEntityExtensions::CreateCoreComponent<T>(*_entity);
    c->Validate();
    Core::Base::CoreNodeExtensions::RefreshPortsParent(*c);
    return *c;
  }
  template <class T>
  T& Action() {
    return *Core::Base::CoreEntityExtensions::CreateCoreAction<T>(*_entity);
  }

  // A stored connection from `from` to `to`.
  static void Connect(Core::Base::OutputCorePort& from, const Core::Base::InputCorePort& to) { from.Connect(to); }

 private:
  std::unique_ptr<Engine::SceneObject> _owned;
  Engine::SceneObject* _object;
  Core::Base::CoreEntity* _entity;
};

}  // namespace Vorn::Testing
