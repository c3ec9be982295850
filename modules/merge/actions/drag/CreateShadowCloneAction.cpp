/*
 * Checks the setup, removes an earlier clone, then makes a new one and links it with the item in
 * both directions. The configuration checks on the item come first, so a failure there leaves the
 * earlier clone alone.
 */
#include "modules/merge/actions/drag/CreateShadowCloneAction.h"

#include <stdexcept>

#include "engine/runtime/Application.h"
#include "engine/runtime/Errors.h"
#include "engine/scene/Instantiate.h"
#include "modules/merge/components/ShadowCloneComponent.h"

namespace Vorn::DragMergeMatch::Actions::Drag {

bool CreateShadowCloneAction::Action() {
  auto& draggable = *_draggable;
  // An item that is dragged directly needs no clone, and the action reports false.
  if (!draggable.dragShadowClone) return false;
  auto* prefab = draggable.shadowClonePrefab.Get();
  if (!prefab) throw Engine::ConfigurationError("shadowClonePrefab is not set");
  auto& item = draggable.Owner();
  auto* scene = item.GetScene();
  auto* app = draggable.App();
  if (!scene || !app) throw std::logic_error(draggable.Describe() + ": the item is not in a scene");
  if (auto* stale = draggable.ShadowClone()) {
    app->Destroy(*stale);
    // Destruction waits for the end of the frame, so the link is dropped now.
    draggable.SetShadowClone(nullptr);
  }
  auto& clone = Engine::Instantiate(*prefab, *scene, item.Parent());
  // Stored before the marker check: if that throws, the item still knows the clone and a later
  // drag can remove it.
  draggable.SetShadowClone(&clone);
  auto* marker = clone.GetComponent<Components::ShadowCloneComponent>();
  if (!marker) throw Engine::ConfigurationError("ShadowCloneComponent not set");
  marker->original = &draggable;
  clone.GetTransform().SetPosition(draggable.GetTransform().Position() + draggable.shadowCloneOffset);
  return true;
}

void CreateShadowCloneAction::Reflect(Core::Base::NodeBuilder<CreateShadowCloneAction>& t) {
  t.Base<Core::Base::CoreAction>().Group("DragMerge");
  t.Field("_draggable", &CreateShadowCloneAction::_draggable).Private();
}

}  // namespace Vorn::DragMergeMatch::Actions::Drag
