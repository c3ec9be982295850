/*
 * Switches on the scene object that the injected holder names and lets the chain go on; a holder
 * with no object throws from Target() instead.
 */
#include "modules/merge/examples/actions/ActivateSceneObject.h"

namespace Vorn::DragMergeMatch::Examples::Actions {

bool ActivateSceneObject::Action() {
  _sceneObjectHolder->Target().SetActive(true);
  return true;
}

void ActivateSceneObject::Reflect(Core::Base::NodeBuilder<ActivateSceneObject>& t) {
  t.Base<Core::Base::CoreAction>().Group("DragMerge/Examples");
  t.Field("_sceneObjectHolder", &ActivateSceneObject::_sceneObjectHolder).Private();
}

}  // namespace Vorn::DragMergeMatch::Examples::Actions
