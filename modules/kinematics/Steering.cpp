/*
 * Provides the blending and checked body access behind the kinematic actions. Share turns time
 * times speed into a blend weight, which SlerpVector then applies to direction and length
 * separately.
 */
#include "modules/kinematics/Steering.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Errors.h"

namespace Vorn::JoysticToRigidbody::Detail {

Engine::Vec3 SlerpVector(const Engine::Vec3& from, const Engine::Vec3& to, float t) {
  const float fromLength = glm::length(from);
  const float toLength = glm::length(to);
  if (fromLength < Engine::Math::Epsilon || toLength < Engine::Math::Epsilon) return from + (to - from) * t;
  const Engine::Vec3 a = from / fromLength;
  const Engine::Vec3 b = to / toLength;
  // Rounding can push the dot product just past 1, where acos would return NaN.
  const float angle = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
  Engine::Vec3 axis = glm::cross(a, b);
  if (glm::length(axis) < Engine::Math::Epsilon) {
    // The cross product vanishes for equal and for opposite directions alike; a tiny angle means
    // equal, so only the length needs blending.
    if (angle < 1e-3f) return a * (fromLength + (toLength - fromLength) * t);
    // Opposite directions: any axis at right angles turns one into the other; prefer up
    // so a body reversing on the ground turns about the vertical.
    axis = glm::cross(a, Engine::Math::Up);
    // A vector along up has no cross product with up, so right takes over.
    if (glm::length(axis) < Engine::Math::Epsilon) axis = glm::cross(a, Engine::Math::Right);
  }
  // From length 2 to length 4 at a right angle, t = 0.5 gives a 45 degree turn and length 3.
  const Engine::Vec3 direction = glm::angleAxis(angle * t, glm::normalize(axis)) * a;
  return direction * (fromLength + (toLength - fromLength) * t);
}

float Share(float value) {
  // Tested first because std::clamp would let NaN through.
  if (!std::isfinite(value)) return 0.0f;
  return std::clamp(value, 0.0f, 1.0f);
}

Engine::Rigidbody& BodyOf(const Core::Components::RigidbodyComponent& component) {
  if (Engine::Rigidbody* body = component.Rigidbody.Get()) return *body;
  throw Engine::ConfigurationError("Rigidbody not set");
}

}  // namespace Vorn::JoysticToRigidbody::Detail
