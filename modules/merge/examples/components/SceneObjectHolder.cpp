/*
 * Resolves the configured reference each time it is asked and throws when there is none, so
 * callers get a usable reference and need no null check of their own.
 */
#include "modules/merge/examples/components/SceneObjectHolder.h"

#include "engine/runtime/Errors.h"

namespace Vorn::DragMergeMatch::Examples::Components {

Engine::SceneObject& SceneObjectHolder::Target() const {
  if (auto* object = sceneObjectComponent.Get()) return *object;
  throw Engine::ConfigurationError("sceneObjectComponent is not set");
}

void SceneObjectHolder::Reflect(Core::Base::NodeBuilder<SceneObjectHolder>& t) {
  t.Base<Core::Base::CoreComponent>().Group("DragMerge/Examples");
  t.Field("sceneObjectComponent", &SceneObjectHolder::sceneObjectComponent);
}

}  // namespace Vorn::DragMergeMatch::Examples::Components
