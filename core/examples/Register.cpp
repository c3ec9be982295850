/*
 * Adds the example nodes to the caller's registry: a component, the action that counts on it and
 * the transform action.
 */
#include "core/examples/Register.h"

#include "core/examples/DelegateChangeTest.h"
#include "core/examples/DelegateTest.h"
#include "core/examples/InjectSceneComponentTest.h"
#include "engine/reflection/Registry.h"

namespace Vorn::Core::Examples {

void RegisterAll(Engine::Reflection::Registry& registry) {
  registry.Add<DelegateTest>();
  registry.Add<DelegateChangeTest>();
  registry.Add<InjectSceneComponentTest>();
}

}  // namespace Vorn::Core::Examples
