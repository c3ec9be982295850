/*
 * Adds NavMeshSource to the reflection registry passed in, the only type registered here.
 */
#include "engine/navigation/Register.h"

#include "engine/navigation/NavMeshSource.h"
#include "engine/reflection/Registry.h"

namespace Vorn::Engine::Navigation {

void RegisterAll(Reflection::Registry& registry) {
  registry.Add<NavMeshSource>();
}

}  // namespace Vorn::Engine::Navigation
