/*
 * Adds the controller asset type and the animator type to the registry it is given.
 */
#include "engine/animation/Register.h"

#include "engine/animation/Animator.h"
#include "engine/reflection/Registry.h"

namespace Vorn::Engine::Animation {

void RegisterAll(Reflection::Registry& registry) {
  registry.Add<AnimatorController>();
  registry.Add<Animator>();
}

}  // namespace Vorn::Engine::Animation
