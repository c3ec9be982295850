/*
 * Turns raw pointer input into component callbacks. A press picks a target, the user interface
 * before the camera ray, and stores a record per pointer id; moves and releases work from that
 * record, so the object pressed first hears the whole gesture. Callbacks may press or release
 * pointers themselves, so each handler changes the stored record first, works from a copy and
 * looks the pointer up again after a callback. Scripted pointers feed the same three input methods
 * at the end of the frame.
 */
#include "engine/input/PointerSystem.h"

#include "engine/physics/Dispatch.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace Vorn::Engine {

PointerSystem& PointerSystem::Of(Application& app) {
  if (auto* system = app.GetSystem<PointerSystem>()) return *system;
  return app.AddSystem<PointerSystem>(app);
}

PointerSystem* PointerSystem::Find(const Application& app) {
  return app.GetSystem<PointerSystem>();
}

// A user-interface hit ends the search even when it is not interactable, so a blocked rectangle
// still hides the colliders behind it. Without a main camera or physics world the target stays
// empty.
PointerSystem::Target PointerSystem::Pick(const Vec2& screenPoint) {
  Target target;
  if (const Ui::UiSystem* ui = Ui::UiSystem::Find(_app)) {
    if (const Ui::UiHit hit = ui->HitTest(screenPoint)) {
      target.object.Reset(&hit.rect->Owner());
      target.ui = true;
      target.interactable = hit.interactable;
      return target;
    }
  }
  const Camera* camera = Camera::Main(_app);
  PhysicsWorld* physics = PhysicsWorld::Find(_app);
  if (!camera || !physics) return target;
  RayHit hit;
  if (physics->RayTest(camera->RayThroughPixel(screenPoint), hit, maxRayDistance, colliderMask, triggers) &&
      hit.sceneObject) {
    target.object.Reset(hit.sceneObject);
    target.interactable = true;
    target.worldPosition = hit.point;
  }
  return target;
}

PointerEvent PointerSystem::MakeEvent(int pointerId, const Pressed& state, const Vec2& position, const Vec2& delta,
                                      const Target& current) const {
  PointerEvent e;
  e.pointerId = pointerId;
  e.source = state.source;
  e.position = position;
  e.delta = delta;
  e.pressPosition = state.pressPosition;
  e.pressObject = state.pressObject;
  e.currentObject = current.object;
  e.currentIsUi = current.ui;
  e.worldPosition = current.worldPosition;
  return e;
}

void PointerSystem::Deliver(SceneObject* receiver, Callback callback, const PointerEvent& event) {
  // An inactive object hears nothing, not even the release of a press it took while active.
  if (!receiver || !receiver->IsAlive() || !receiver->ActiveInHierarchy()) return;
  // A component added or removed by a callback does not change who hears this event.
  std::vector<Ref<Component>> components;
  for (Component* c : receiver->Components()) components.emplace_back(c);
  for (const Ref<Component>& ref : components) {
    Component* c = ref.Get();
    // Tested just before each component's turn, since a callback earlier in the loop may have
    // destroyed or disabled it.
    if (!c || !c->IsActiveAndEnabled()) continue;
    switch (callback) {
      case Callback::Down: Application::Guard(*c, "pointer down", [&] { Dispatch::PointerDown(*c, event); }); break;
      case Callback::Drag: Application::Guard(*c, "pointer drag", [&] { Dispatch::PointerDrag(*c, event); }); break;
      case Callback::Up: Application::Guard(*c, "pointer up", [&] { Dispatch::PointerUp(*c, event); }); break;
    }
  }
}

void PointerSystem::PointerDown(int pointerId, const Vec2& position, PointerSource source) {
  if (auto it = _pointers.find(pointerId); it != _pointers.end()) {
    Log::Warning("Pointer " + std::to_string(pointerId) + " went down again without coming up; its press ends first");
    // Released at its stored position, so PointerUp sees no movement and sends no extra drag.
    PointerUp(pointerId, it->second.position);
  }
  const Target target = Pick(position);
  Pressed state{source, position, position, target.object, target.object && target.interactable};
  // Stored before the callbacks run, so that they find the pointer down and can release it.
  _pointers[pointerId] = state;
  if (state.delivers)
    Deliver(state.pressObject.Get(), Callback::Down, MakeEvent(pointerId, state, position, Vec2(0.0f), target));
}

void PointerSystem::PointerMove(int pointerId, const Vec2& position) {
  auto it = _pointers.find(pointerId);
  if (it == _pointers.end()) return;
  const Vec2 delta = position - it->second.position;
  if (delta == Vec2(0.0f)) return;
  // Updated even when nothing is delivered, so the next delta starts here: 100 to 104 to 110 gives
  // steps of 4 and 6.
  it->second.position = position;
  const Pressed state = it->second;  // a callback may press or release pointers
  if (!state.delivers) return;
  Deliver(state.pressObject.Get(), Callback::Drag, MakeEvent(pointerId, state, position, delta, Pick(position)));
}

void PointerSystem::PointerUp(int pointerId, const Vec2& position) {
  auto it = _pointers.find(pointerId);
  if (it == _pointers.end()) return;
  // A release somewhere new first plays as a move, so the last drag reaches the release point and
  // the up event carries a zero delta.
  if (position != it->second.position) PointerMove(pointerId, position);
  // The drag callbacks may have released this pointer, which would leave the earlier iterator
  // dangling.
  it = _pointers.find(pointerId);
  if (it == _pointers.end()) return;
  const Pressed state = it->second;
  // Erased before the callbacks, so that they see the pointer up and may press the same id again.
  _pointers.erase(it);
  if (!state.delivers) return;
  const Target current = Pick(position);
  Deliver(state.pressObject.Get(), Callback::Up, MakeEvent(pointerId, state, position, Vec2(0.0f), current));
  // A click: released over the object that took the press, or over one of its children.
  SceneObject* pressed = state.pressObject.Get();
  // The up callbacks may have destroyed the object.
  if (!pressed) return;
  bool over = false;
  // Climbs from the object under the pointer: a release over a label inside the pressed button
  // reaches the button at the second step.
  for (const SceneObject* o = current.object.Get(); o && !over; o = o->Parent()) over = o == pressed;
  if (!over) return;
  if (auto* button = pressed->GetComponent<Ui::UiButton>()) {
    Application::Guard(*button, "click", [&] { button->Click(); });
  }
}

ScriptedPointer& PointerSystem::Script(int pointerId) {
  auto& slot = _scripts[pointerId];
  // Held by pointer, so the returned reference stays valid when other scripts are added.
  if (!slot) slot = std::make_unique<ScriptedPointer>(pointerId);
  return *slot;
}

void PointerSystem::EndOfFrame() {
  // Scripts may be added by the callbacks they cause; those start next frame.
  std::vector<ScriptedPointer*> playing;
  for (auto& [id, script] : _scripts) {
    if (!script->IsDone()) playing.push_back(script.get());
  }
  for (ScriptedPointer* script : playing) script->Advance(*this);
}

}  // namespace Vorn::Engine
