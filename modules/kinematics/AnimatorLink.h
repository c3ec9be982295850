#pragma once
// Where the movers hand "MoveSpeed" to the object's animation state machine: the engine's
// animator, told the value as its float parameter. Without an animator the value is only
// kept on the mover (KinematicMovable::MoveSpeed).

#include "engine/animation/Animator.h"

namespace Vorn::JoysticToRigidbody::Detail {

using Animator = Engine::Animator;

inline void SetMoveSpeed(Animator* animator, float value) {
  if (animator != nullptr) animator->SetFloat("MoveSpeed", value);
}

}  // namespace Vorn::JoysticToRigidbody::Detail
