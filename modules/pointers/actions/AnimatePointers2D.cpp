/*
 * Places each 2D pointer on a ring, or hides it when its target is near. Action reads the
 * reference point once, then walks the instances that EnemyPointers2D built on its last refresh.
 * For each it measures the distance in the world, flattens the direction to the layer's plane, and
 * sets position and rotation. Without a reference point it leaves the pointers as they were.
 */
#include "modules/pointers/actions/AnimatePointers2D.h"

#include <cmath>

#include "engine/runtime/SceneObject.h"
#include "engine/ui/UiRect.h"

namespace Vorn::EnemyPointers::Actions {

bool AnimatePointers2D::Action() {
  Components::EnemyPointers2D& pointers = *_enemyPointers2D;
  const Core::Components::TransformComponent* zero = pointers.zeroPoint.Get();
  if (zero == nullptr) return true;
  const Engine::Vec3 z0 = zero->GetTransform().Position();
  for (const Engine::Ref<Components::PointerInstance>& instance : pointers.PointerInstances) {
    Components::PointerInstance* pointer = instance.Get();
    const Components::PointerTarget* target = pointer != nullptr ? pointer->PointerTarget.Get() : nullptr;
    if (target == nullptr) continue;
    const Engine::Vec3 d = target->GetTransform().Position() - z0;
    // The distance counts height as well, unlike the direction below, and the limit itself still
    // hides. A hidden pointer keeps its last place and turn.
    if (glm::length(d) <= pointers.hidePointerDistance) {
      pointer->HidePointer();
      continue;
    }
    // Runs for each visible pointer on each pass, so OnShown fires repeatedly and not just when a
    // pointer reappears.
    pointer->ShowPointer();
    // The ground plane on the layer's plane: world x to local x, world z to local y.
    const Engine::Vec3 flat(d.x, d.z, 0.0f);
    // An offset of (300, 50, 400) flattens to (300, 400) with length 500 and direction (0.6, 0.8);
    // a radius of 300 puts the pointer at (180, 240).
    const float length = glm::length(flat);
    _directionVector = length > Engine::Math::Epsilon ? flat / length : Engine::Vec3(0.0f);
    const Engine::Vec3 local = _directionVector * pointers.radius;
    Engine::SceneObject& object = pointer->Owner();
    if (auto* rect = object.GetComponent<Engine::Ui::UiRect>()) {
      rect->anchoredPosition = Engine::Vec2(local.x, local.y);
    } else {
      object.GetTransform().SetLocalPosition(local);
    }
    // Up along the direction is a turn about the layer's normal; without a direction the
    // pointer stands upright.
    const float degrees = glm::degrees(std::atan2(-_directionVector.x, _directionVector.y));
    _localRotation =
        length > Engine::Math::Epsilon ? Engine::Math::FromEuler({0.0f, 0.0f, degrees}) : Engine::Quat(1, 0, 0, 0);
    object.GetTransform().SetLocalRotation(_localRotation);
  }
  return true;
}

void AnimatePointers2D::Reflect(Core::Base::NodeBuilder<AnimatePointers2D>& t) {
  t.Base<Core::Base::CoreAction>().Group("EnemyPointers");
  t.Field("_enemyPointers2D", &AnimatePointers2D::_enemyPointers2D).Private();
  t.Field("_directionVector", &AnimatePointers2D::_directionVector).Private();
  t.Field("_localRotation", &AnimatePointers2D::_localRotation).Private();
}

}  // namespace Vorn::EnemyPointers::Actions
