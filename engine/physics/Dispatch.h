#pragma once
// The one door through which the physics service calls a component's protected trigger and
// collision callbacks. Component befriends this class; nothing else should use it.

#include "engine/Component.h"

namespace Vorn::Engine {

class Dispatch {
 public:
  static void TriggerEnter(Component& c, Collider& other) { c.TriggerEnter(other); }
  static void TriggerExit(Component& c, Collider& other) { c.TriggerExit(other); }
  static void CollisionEnter(Component& c, const Collision& collision) { c.CollisionEnter(collision); }
  static void CollisionStay(Component& c, const Collision& collision) { c.CollisionStay(collision); }
  static void CollisionExit(Component& c, const Collision& collision) { c.CollisionExit(collision); }
};

}  // namespace Vorn::Engine
