#pragma once
// The pointer-facing side of a board item: turns the pointer events that reach its object
// (through the object's collider) into graph events, and keeps what the drag actions read.

#include <cstdint>

#include "core/base/CoreComponent.h"
#include "core/base/Ports.h"
#include "engine/events/EventList.h"
#include "engine/input/PointerEvent.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Transform.h"

namespace Vorn::DragMergeMatch::Components {

enum class DragPlaneOrientation : std::int32_t { Camera = 0, Object = 1 };

class DraggableComponent final : public Core::Base::CoreComponent {
 public:
  // When false, no pointer event is handled and no drag moves the item.
  bool active = true;
  DragPlaneOrientation dragPlaneOrientation = DragPlaneOrientation::Camera;
  // When false, drag events are ignored.
  bool drag = true;
  // When false, pointer-down and pointer-up events are ignored.
  bool pointer = true;
  bool dragShadowClone = false;
  // Set per item level from the catalogue.
  Engine::Ref<Engine::SceneObject> shadowClonePrefab;
  Engine::Vec3 shadowCloneOffset{0.0f, 0.0f, -1.0f};
  // The engine's pointer callbacks share these names, hence the suffix in code.
  Core::Base::OutputCorePort PointerDownPort;
  Core::Base::OutputCorePort DragPort;
  Core::Base::OutputCorePort PointerUpPort;
  // Each is invoked before its port fires.
  Engine::EventList<> onPointerDown;
  Engine::EventList<> onDrag;
  Engine::EventList<> onPointerUp;

  bool Active() const { return active; }
  void SetActive(bool value) { active = value; }
  const Engine::PointerEvent& PointerEventData() const { return _pointerEventData; }
  // Whether any event has been handled, i.e. whether PointerEventData means anything.
  bool HasPointerEvent() const { return _hasPointerEvent; }
  Engine::Vec2 PointerDownPosition() const { return _pointerDownPosition; }
  Engine::Vec2 PointerDragPosition() const { return _pointerDragPosition; }
  Engine::Vec2 PointerUpPosition() const { return _pointerUpPosition; }
  Engine::Transform* Transform() const { return _transform.Get(); }
  Engine::Camera* MainCamera() const { return _mainCamera.Get(); }
  Engine::SceneObject* ShadowClone() const { return _shadowClone.Get(); }
  void SetShadowClone(Engine::SceneObject* clone) { _shadowClone.Reset(clone); }

  static void Reflect(Core::Base::NodeBuilder<DraggableComponent>& t);

 protected:
  void Configure() override;
  void PointerDown(const Engine::PointerEvent& event) override;
  void PointerDrag(const Engine::PointerEvent& event) override;
  void PointerUp(const Engine::PointerEvent& event) override;

 private:
  void Store(const Engine::PointerEvent& event, Engine::Vec2& position);

  Engine::PointerEvent _pointerEventData;
  bool _hasPointerEvent = false;
  Engine::Vec2 _pointerDownPosition{0.0f, 0.0f};
  Engine::Vec2 _pointerDragPosition{0.0f, 0.0f};
  Engine::Vec2 _pointerUpPosition{0.0f, 0.0f};
  Engine::Ref<Engine::Transform> _transform;
  Engine::Ref<Engine::Camera> _mainCamera;
  Engine::Ref<Engine::SceneObject> _shadowClone;
};

}  // namespace Vorn::DragMergeMatch::Components
