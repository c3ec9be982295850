#pragma once
// Keeps a dragged item, or its shadow clone, under the finger: on every drag event the
// pointer's camera ray meets the plane through the item whose normal is the camera's or the
// item's forward direction. A ray parallel to that plane meets it nowhere, and the item or
// clone stays where it was.

#include "core/base/CoreAction.h"
#include "engine/runtime/Math.h"
#include "modules/merge/components/DraggableComponent.h"

namespace Vorn::DragMergeMatch::Actions::Drag {

class DragAction final : public Core::Base::CoreAction {
  Core::Base::Injected<Components::DraggableComponent> _draggable;
  Engine::Vec3 _planeNormal{0.0f, 0.0f, 0.0f};

 public:
  // The depth a directly dragged item is held at.
  static constexpr float DirectDepth = 9.0f;

  const Engine::Vec3& PlaneNormal() const { return _planeNormal; }

  static void Reflect(Core::Base::NodeBuilder<DragAction>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::DragMergeMatch::Actions::Drag
