// The level world's small components: the leaf waker, the look switchers and their caster,
// the visibility events and the joystick holder.
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/SceneObject.h"
#include "game/brumo/components/CameraVisibleHandler.h"
#include "game/brumo/components/IAxis2DHolder.h"
#include "game/brumo/components/LeafEnabler.h"
#include "game/brumo/components/MaterialSwitcher.h"
#include "game/brumo/components/VisibleCaster.h"

namespace Game::Brumo::Components {

namespace {

// Shared by the Reflect functions below, so these components are registered under one group.
constexpr const char* Group = "Brumo";

// The body of a jointed object behind `collider`, or null.
Vorn::Engine::Rigidbody* JointedBody(const Vorn::Engine::Collider& collider) {
  // The trigger hands over a collider, but the kinematic switch belongs to the body behind it; a
  // collider with no body gives null and both trigger handlers ignore it.
  Vorn::Engine::Rigidbody* body = collider.Body();
  // The owner is tested first because the next line goes through Owner() to look for the joint.
  if (body == nullptr || body->OwnerOrNull() == nullptr) return nullptr;
  // The joint is what tells a leaf from other bodies: a body without one, on its own object, keeps
  // its kinematic state when it passes through the trigger.
  return body->Owner().GetComponent<Vorn::Engine::ConfigurableJoint>() != nullptr ? body : nullptr;
}

}  // namespace

void LeafEnabler::TriggerEnter(Vorn::Engine::Collider& other) {
  // Physics moves the leaf only while it is inside the trigger; until then it costs no joint
  // simulation.
  if (auto* body = JointedBody(other)) body->SetKinematic(false);
}

void LeafEnabler::TriggerExit(Vorn::Engine::Collider& other) {
  // Undoes TriggerEnter: the body becomes kinematic again and forces no longer move it.
  if (auto* body = JointedBody(other)) body->SetKinematic(true);
}

void LeafEnabler::Reflect(Vorn::Core::Base::NodeBuilder<LeafEnabler>& t) {
  t.Base<Vorn::Core::Base::CoreComponent>().Group(Group);
}

void MaterialSwitcher::Reflect(Vorn::Core::Base::NodeBuilder<MaterialSwitcher>& t) {
  t.Base<Vorn::Core::Base::CoreComponent>().Group(Group);
  t.Field("onReplace", &MaterialSwitcher::onReplace);
  t.Field("onRevert", &MaterialSwitcher::onRevert);
  // Both directions are registered as methods, so an event list can call them by these names.
  t.Method<&MaterialSwitcher::ReplaceMaterial>("ReplaceMaterial");
  t.Method<&MaterialSwitcher::RevertMaterial>("RevertMaterial");
}

void VisibleCaster::Reflect(Vorn::Core::Base::NodeBuilder<VisibleCaster>& t) {
  t.Base<Vorn::Core::Base::CoreComponent>().Group(Group);
  t.Field("switcher", &VisibleCaster::switcher);
}

void CameraVisibleHandler::Reflect(Vorn::Core::Base::NodeBuilder<CameraVisibleHandler>& t) {
  t.Base<Vorn::Core::Base::CoreComponent>().Group(Group);
  t.Field("onVisible", &CameraVisibleHandler::onVisible);
  t.Field("onInvisible", &CameraVisibleHandler::onInvisible);
}

void IAxis2DHolder::Reflect(Vorn::Core::Base::NodeBuilder<IAxis2DHolder>& t) {
  t.Base<Vorn::Core::Base::CoreComponent>().Group(Group);
  t.Field("axis2d", &IAxis2DHolder::axis2d).Interface();
}

}  // namespace Game::Brumo::Components
