/*
 * Switches off the scene object that the injected holder names and lets the chain go on; a holder
 * with no object throws from Target() before any change.
 */
#include "modules/merge/examples/actions/DisactivateSceneObject.h"

namespace Vorn::DragMergeMatch::Examples::Actions {

bool DisactivateSceneObject::Action() {
  _sceneObjectHolder->Target().SetActive(false);
  return true;
}

void DisactivateSceneObject::Reflect(Core::Base::NodeBuilder<DisactivateSceneObject>& t) {
  t.Base<Core::Base::CoreAction>().Group("DragMerge/Examples");
  t.Field("_sceneObjectHolder", &DisactivateSceneObject::_sceneObjectHolder).Private();
}

}  // namespace Vorn::DragMergeMatch::Examples::Actions
