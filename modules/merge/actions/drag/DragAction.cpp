/*
 * Casts a ray from the camera through the pointer, finds where it meets the drag plane and moves
 * the clone or the item there. The plane is worked out afresh from the item's current position on
 * each run.
 */
#include "modules/merge/actions/drag/DragAction.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/runtime/Errors.h"

namespace Vorn::DragMergeMatch::Actions::Drag {

bool DragAction::Action() {
  auto& draggable = *_draggable;
  if (!draggable.Active()) return false;
  Engine::SceneObject* clone = nullptr;
  if (draggable.dragShadowClone) {
    clone = draggable.ShadowClone();
    // The clone has to exist already, as CreateShadowCloneAction makes it; without one the item
    // itself is not moved instead.
    if (!clone) return false;
  }
  auto* camera = draggable.MainCamera();
  if (!camera) throw Engine::ConfigurationError("MainCamera is not set");
  const Engine::Vec2 screen = draggable.PointerDragPosition();
  const Engine::Ray ray = camera->RayThroughPixel(screen);
  auto& item = draggable.GetTransform();
  const Engine::Vec3 p = item.Position();
  const Engine::Vec3 n = draggable.dragPlaneOrientation == Components::DragPlaneOrientation::Object
                             ? item.Forward()
                             : camera->GetTransform().Forward();
  _planeNormal = n;
  const float denominator = glm::dot(ray.direction, n);
  if (std::abs(denominator) < 1e-6f) return true;  // no meeting point: keep the last position
  // For a ray from z = -10 along +z, an item at z = 0 and normal (0, 0, 1), t is 10 / 1 = 10, so
  // the hit lies at z = 0.
  const float t = glm::dot(p - ray.origin, n) / denominator;
  const Engine::Vec3 hit = ray.origin + t * ray.direction;
  if (clone) {
    clone->GetTransform().SetPosition(hit + draggable.shadowCloneOffset);
  } else {
    // Only x and y follow the hit; the fixed depth then also places the plane for the next drag
    // event.
    item.SetPosition({hit.x, hit.y, DirectDepth});
  }
  return true;
}

void DragAction::Reflect(Core::Base::NodeBuilder<DragAction>& t) {
  t.Base<Core::Base::CoreAction>().Group("DragMerge");
  t.Field("_draggable", &DragAction::_draggable).Private();
  t.Field("_planeNormal", &DragAction::_planeNormal).Private();
}

}  // namespace Vorn::DragMergeMatch::Actions::Drag
