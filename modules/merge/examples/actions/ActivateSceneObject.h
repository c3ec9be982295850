/*
 * Declares a chain action that reaches its object through an injected holder, so the choice of
 * object stays out of the action.
 */
#pragma once
// Shows the object its entity's SceneObjectHolder names.

#include "core/base/CoreAction.h"
#include "modules/merge/examples/components/SceneObjectHolder.h"

namespace Vorn::DragMergeMatch::Examples::Actions {

class ActivateSceneObject final : public Core::Base::CoreAction {
 public:
  static void Reflect(Core::Base::NodeBuilder<ActivateSceneObject>& t);

 protected:
  bool Action() override;

 private:
  // Action uses the holder without a check of its own.
  Core::Base::Injected<Components::SceneObjectHolder> _sceneObjectHolder;
};

}  // namespace Vorn::DragMergeMatch::Examples::Actions
