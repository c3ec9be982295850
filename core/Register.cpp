#include "core/Register.h"

#include "engine/reflection/Registry.h"

namespace Vorn::Core {

void RegisterAll(Engine::Reflection::Registry& registry) {
  if (!registry.BeginModule("Vorn.Core")) return;
}

}  // namespace Vorn::Core
