#pragma once
// The one door through which the engine services call a component's protected event
// callbacks: triggers and collisions (physics), pointer events (input). Component befriends
// this class; nothing else should use it.

#include "engine/runtime/Component.h"

namespace Vorn::Engine {

class Dispatch {
 public:
  static void TriggerEnter(Component& c, Collider& other) { c.TriggerEnter(other); }
  static void TriggerExit(Component& c, Collider& other) { c.TriggerExit(other); }
  static void CollisionEnter(Component& c, const Collision& collision) { c.CollisionEnter(collision); }
  static void CollisionStay(Component& c, const Collision& collision) { c.CollisionStay(collision); }
  static void CollisionExit(Component& c, const Collision& collision) { c.CollisionExit(collision); }
  static void PointerDown(Component& c, const PointerEvent& event) { c.PointerDown(event); }
  static void PointerDrag(Component& c, const PointerEvent& event) { c.PointerDrag(event); }
  static void PointerUp(Component& c, const PointerEvent& event) { c.PointerUp(event); }
};

}  // namespace Vorn::Engine
