/*
 * Each handler checks its switches, records the event, then invokes its event list and lastly its
 * graph port. Because the event is recorded before anything is invoked, a listener or a graph
 * action such as TryMergeItems can read the event that set it off through PointerEventData.
 */
#include "modules/merge/components/DraggableComponent.h"

#include "engine/runtime/Application.h"

namespace Vorn::DragMergeMatch::Components {

void DraggableComponent::Configure() {
  _transform.Reset(&GetTransform());
  // The camera is looked up once, here, so a later change of main camera is not followed. Without
  // an application MainCamera() gives null.
  _mainCamera.Reset(App() ? Engine::Camera::Main(*App()) : nullptr);
}

// The handlers share one event record but each passes its own position field: after a press at
// (10, 20) and a drag to (30, 40), PointerEventData holds the drag while PointerDownPosition()
// still gives (10, 20). The flag is not set back, so the last event stays readable after the
// gesture ends.
void DraggableComponent::Store(const Engine::PointerEvent& event, Engine::Vec2& position) {
  _pointerEventData = event;
  _hasPointerEvent = true;
  position = event.position;
}

void DraggableComponent::PointerDown(const Engine::PointerEvent& event) {
  if (!active || !pointer) return;
  Store(event, _pointerDownPosition);
  onPointerDown.Invoke();
  PointerDownPort.Invoke();
}

void DraggableComponent::PointerDrag(const Engine::PointerEvent& event) {
  // The pointer switch is not consulted: with pointer false and drag true, drags are still handled
  // although no press was recorded.
  if (!active || !drag) return;
  Store(event, _pointerDragPosition);
  onDrag.Invoke();
  DragPort.Invoke();
}

void DraggableComponent::PointerUp(const Engine::PointerEvent& event) {
  if (!active || !pointer) return;
  Store(event, _pointerUpPosition);
  onPointerUp.Invoke();
  PointerUpPort.Invoke();
}

void DraggableComponent::Reflect(Core::Base::NodeBuilder<DraggableComponent>& t) {
  t.Base<Core::Base::CoreComponent>().Group("DragMerge");
  t.Field("active", &DraggableComponent::active);
  t.Field("dragPlaneOrientation", &DraggableComponent::dragPlaneOrientation);
  t.Field("drag", &DraggableComponent::drag);
  t.Field("pointer", &DraggableComponent::pointer);
  t.Field("dragShadowClone", &DraggableComponent::dragShadowClone);
  t.Field("shadowClonePrefab", &DraggableComponent::shadowClonePrefab);
  t.Field("shadowCloneOffset", &DraggableComponent::shadowCloneOffset);
  t.Output<&DraggableComponent::PointerDownPort>("PointerDown");
  t.Output<&DraggableComponent::DragPort>("Drag");
  t.Output<&DraggableComponent::PointerUpPort>("PointerUp");
  t.Field("onPointerDown", &DraggableComponent::onPointerDown);
  t.Field("onDrag", &DraggableComponent::onDrag);
  t.Field("onPointerUp", &DraggableComponent::onPointerUp);
  t.Internal(&DraggableComponent::_pointerEventData);
  t.Internal(&DraggableComponent::_hasPointerEvent);
  t.Field("PointerDownPosition", &DraggableComponent::_pointerDownPosition).NotStored().ReadOnly();
  t.Field("PointerDragPosition", &DraggableComponent::_pointerDragPosition).NotStored().ReadOnly();
  t.Field("PointerUpPosition", &DraggableComponent::_pointerUpPosition).NotStored().ReadOnly();
  t.Field("_transform", &DraggableComponent::_transform).Private().NotStored();
  t.Field("_mainCamera", &DraggableComponent::_mainCamera).Private().NotStored();
  t.Field("ShadowClone", &DraggableComponent::_shadowClone).NotStored().ReadOnly();
}

}  // namespace Vorn::DragMergeMatch::Components
