/*
 * Adds the target, list and instance components, the two pointer sets and the two actions to the
 * caller's registry. Each action works on the pointer set of its own flavour, so a set and its
 * action belong here as a pair.
 */
#include "modules/pointers/Register.h"

#include "modules/pointers/actions/AnimatePointers2D.h"
#include "modules/pointers/actions/AnimatePointers3D.h"
#include "modules/pointers/components/EnemyPointers2D.h"
#include "modules/pointers/components/EnemyPointers3D.h"
#include "modules/pointers/components/PointerInstance.h"
#include "modules/pointers/components/PointerTarget.h"
#include "modules/pointers/components/PointerTargetsList.h"

namespace Vorn::EnemyPointers {

void RegisterAll(Engine::Reflection::Registry& registry) {
  registry.Add<Components::PointerTarget>();
  registry.Add<Components::PointerTargetsList>();
  registry.Add<Components::PointerInstance>();
  registry.Add<Components::EnemyPointers2D>();
  registry.Add<Components::EnemyPointers3D>();
  registry.Add<Actions::AnimatePointers2D>();
  registry.Add<Actions::AnimatePointers3D>();
}

}  // namespace Vorn::EnemyPointers
