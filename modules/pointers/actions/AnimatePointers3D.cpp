/*
 * Sets each 3D pointer on a sphere around the reference point and turns it to its target. Action
 * works through the instances EnemyPointers3D built, skipping those whose pointer or target is
 * gone. Nothing is hidden by distance here, unlike in the 2D flavour.
 */
#include "modules/pointers/actions/AnimatePointers3D.h"

#include "engine/runtime/SceneObject.h"

namespace Vorn::EnemyPointers::Actions {

bool AnimatePointers3D::Action() {
  Components::EnemyPointers3D& pointers = *_enemyPointers3D;
  const Core::Components::TransformComponent* zero = pointers.zeroPoint.Get();
  if (zero == nullptr) return true;
  const Engine::Vec3 z0 = zero->GetTransform().Position();
  for (const Engine::Ref<Components::PointerInstance>& instance : pointers.PointerInstances) {
    Components::PointerInstance* pointer = instance.Get();
    const Components::PointerTarget* target = pointer != nullptr ? pointer->PointerTarget.Get() : nullptr;
    if (target == nullptr) continue;
    const Engine::Vec3 t = target->GetTransform().Position();
    const Engine::Vec3 d = t - z0;
    const float length = glm::length(d);
    const Engine::Vec3 u = length > Engine::Math::Epsilon ? d / length : Engine::Vec3(0.0f);
    // With the reference point at the origin, radius 1 and a target at (0, 0, 10), the pointer
    // sits at (0, 0, 1). A target at (0, 0, 0.5) lies inside the sphere, so the pointer looks back
    // inwards.
    const Engine::Vec3 position = z0 + u * pointers.radius;
    // LookRotation of a zero direction is the identity.
    pointer->GetTransform().SetPositionAndRotation(position, Engine::Math::LookRotation(t - position));
  }
  return true;
}

void AnimatePointers3D::Reflect(Core::Base::NodeBuilder<AnimatePointers3D>& t) {
  t.Base<Core::Base::CoreAction>().Group("EnemyPointers");
  t.Field("_enemyPointers3D", &AnimatePointers3D::_enemyPointers3D).Private();
}

}  // namespace Vorn::EnemyPointers::Actions
