#pragma once
// What the four kinematic actions share: their one field layout (the injected transform,
// body, settings and physics-step handler, and the last input vector) and the blends
// they steer with.

#include "core/base/CoreAction.h"
#include "core/components/FixedUpdateHandler.h"
#include "core/components/RigidbodyComponent.h"
#include "core/components/TransformComponent.h"
#include "engine/Math.h"
#include "modules/kinematics/KinematicMovable.h"

namespace Vorn::JoysticToRigidbody::Detail {

// A blend of two vectors as a turn on the sphere: the direction turns from `from` toward
// `to` by the share `t` of the angle between them and the length goes linearly. A zero
// end has no direction, so the blend is linear then.
Engine::Vec3 SlerpVector(const Engine::Vec3& from, const Engine::Vec3& to, float t);

// Clamped to 0..1; anything not finite is 0, so a bad setting never throws the body away.
float Share(float value);

// The body the injected component holds; its own "Rigidbody not set" when empty.
Engine::Rigidbody& BodyOf(const Core::Components::RigidbodyComponent& component);

}  // namespace Vorn::JoysticToRigidbody::Detail
