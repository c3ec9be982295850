#pragma once
// Where the movers hand "MoveSpeed" to the object's animation state machine. The engine's
// animator is not in the tree yet: until it is, the receiver is any component and the
// value is only kept on the mover (KinematicMovable::MoveSpeed).

#include "engine/Component.h"

namespace Vorn::JoysticToRigidbody::Detail {

using Animator = Engine::Component;

inline void SetMoveSpeed(Animator* animator, float value) {
  static_cast<void>(animator);
  static_cast<void>(value);
}

}  // namespace Vorn::JoysticToRigidbody::Detail
