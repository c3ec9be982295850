#pragma once
// Pointer events: pointers (the mouse, each touch, scripted pointers) going down, moving
// and coming up become pointer-down, drag and pointer-up callbacks of the components of the
// object under the pointer: the topmost user-interface rectangle that takes the pointer
// or, where there is none, the object of the first collider hit by a ray from the main
// camera. Drag and up go to the object that took the press; an up over the same button
// clicks it. Input is handled when it is given, on the main thread; scripted pointers
// play at the end of every frame.

#include <cstdint>
#include <map>
#include <memory>

#include "engine/input/PointerEvent.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Application.h"

namespace Vorn::Engine {

class PointerSystem final : public System {
 public:
  static constexpr int MousePointerId = -1;

  explicit PointerSystem(Application& app) : _app(app) {}

  // The application's service, made on first use.
  static PointerSystem& Of(Application& app);
  static PointerSystem* Find(const Application& app);

  // Which colliders the camera ray sees.
  std::uint32_t colliderMask = Layers::All;
  TriggerFilter triggers = TriggerFilter::Include;
  float maxRayDistance = Infinity;

  // Input. A press of a pointer that is already down first ends the earlier press where it
  // last was (a lost release); moves and releases of a pointer that is not down are ignored.
  void PointerDown(int pointerId, const Vec2& position, PointerSource source = PointerSource::Touch);
  void PointerMove(int pointerId, const Vec2& position);
  void PointerUp(int pointerId, const Vec2& position);

  bool IsDown(int pointerId) const { return _pointers.count(pointerId) != 0; }
  std::size_t PressedCount() const { return _pointers.size(); }

  // What is under a screen point.
  struct Target {
    Ref<SceneObject> object;
    bool ui = false;
    // False for a rectangle in a canvas group that forbids interaction: it takes the
    // pointer, but nothing receives events.
    bool interactable = false;
    Vec3 worldPosition{0.0f};
  };
  Target Pick(const Vec2& screenPoint);

  // The scripted pointer with that id, made on first use; it plays until its script ends.
  ScriptedPointer& Script(int pointerId);

  void EndOfFrame() override;

 private:
  struct Pressed {
    PointerSource source;
    Vec2 position;
    Vec2 pressPosition;
    Ref<SceneObject> pressObject;
    // Whether the press object takes events (the press went to an interactable target).
    bool delivers;
  };

  enum class Callback { Down, Drag, Up };
  void Deliver(SceneObject* receiver, Callback callback, const PointerEvent& event);
  PointerEvent MakeEvent(int pointerId, const Pressed& state, const Vec2& position, const Vec2& delta,
                         const Target& current) const;

  Application& _app;
  std::map<int, Pressed> _pointers;
  std::map<int, std::unique_ptr<ScriptedPointer>> _scripts;
};

}  // namespace Vorn::Engine
