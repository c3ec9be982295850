#pragma once
// Names one scene object for the show and hide actions of its entity (a panel, a hint, the
// buy button's "not enough coins" badge).

#include "core/base/CoreComponent.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/SceneObject.h"

namespace Vorn::DragMergeMatch::Examples::Components {

class SceneObjectHolder final : public Core::Base::CoreComponent {
 public:
  Engine::Ref<Engine::SceneObject> sceneObjectComponent;

  // The object, or ConfigurationError "sceneObjectComponent is not set".
  Engine::SceneObject& Target() const;

  static void Reflect(Core::Base::NodeBuilder<SceneObjectHolder>& t);
};

}  // namespace Vorn::DragMergeMatch::Examples::Components
