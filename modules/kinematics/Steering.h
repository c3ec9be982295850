#pragma once
// What the four kinematic actions share: their one field layout (the injected transform,
// body, settings and physics-step handler, and the last input vector) and the blends
// they steer with.

#include "core/base/CoreAction.h"
#include "core/base/Injected.h"
#include "core/base/NodeBuilder.h"
#include "core/components/FixedUpdateHandler.h"
#include "core/components/RigidbodyComponent.h"
#include "core/components/TransformComponent.h"
#include "engine/runtime/Math.h"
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

namespace Vorn::JoysticToRigidbody::Actions {

// The base of the four kinematic actions: one stored layout, lent to each action's own
// registration (the base is not a node type of its own).
template <class Self>
class KinematicAction : public Core::Base::CoreAction {
 public:
  // The input vector of the last run.
  const Engine::Vec3& MoveVector() const { return _moveVector; }

 protected:
  // Registers the shared fields in declaration order, after the action's name and base.
  static void ReflectFields(Core::Base::NodeBuilder<Self>& t) {
    t.Field("transformComponent", &Self::transformComponent).Private();
    t.Field("rigidbodyComponent", &Self::rigidbodyComponent).Private();
    t.Field("kinematicMovable", &Self::kinematicMovable).Private();
    t.Field("updateHandler", &Self::updateHandler).Private();
    t.Field("_moveVector", &Self::_moveVector).Private();
  }

  Core::Base::Injected<Core::Components::TransformComponent> transformComponent;
  Core::Base::Injected<Core::Components::RigidbodyComponent> rigidbodyComponent;
  Core::Base::Injected<Components::KinematicMovable> kinematicMovable;
  Core::Base::Injected<Core::Components::FixedUpdateHandler> updateHandler;
  Engine::Vec3 _moveVector{0.0f};
};

}  // namespace Vorn::JoysticToRigidbody::Actions
