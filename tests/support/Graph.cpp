/*
 * Creates the scene object and the entity that a test's graph is built on.
 */
#include "support/Graph.h"

namespace Vorn::Testing {

// Each member is initialised from the one declared before it; the raw pointers stay set after
// Release().
GraphBuilder::GraphBuilder(std::string name)
    : _owned(std::make_unique<Engine::SceneObject>(std::move(name))),
      _object(_owned.get()),
      _entity(&_object->AddComponent<Core::Base::CoreEntity>()) {}

}  // namespace Vorn::Testing
