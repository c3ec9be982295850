/*
 * Adds the launch counter's node types to the given registry: the component that holds the
 * first-launch state, then the two actions that read and clear it.
 */
#include "modules/launch/Register.h"

#include "engine/reflection/Registry.h"
#include "modules/launch/actions/CheckFirstLaunch.h"
#include "modules/launch/actions/ResetFirstLaunch.h"
#include "modules/launch/components/LaunchChecker.h"

namespace Vorn::LaunchCounter {

void RegisterAll(Engine::Reflection::Registry& registry) {
  registry.Add<Components::LaunchChecker>();
  registry.Add<Actions::CheckFirstLaunch>();
  registry.Add<Actions::ResetFirstLaunch>();
}

}  // namespace Vorn::LaunchCounter
