/*
 * Enrols the whole core layer in a reflection registry by running each sub-package's own
 * registration under one module name.
 */
#include "core/Register.h"

#include "core/actions/Register.h"
#include "core/base/Register.h"
#include "core/components/Register.h"
#include "core/examples/Register.h"
#include "core/orm/Register.h"
#include "core/persistence/Register.h"
#include "core/protoelements/Register.h"
#include "engine/reflection/Registry.h"

namespace Vorn::Core {

void RegisterAll(Engine::Reflection::Registry& registry) {
  // A false return ends the call before any sub-package has run, so this call adds no types.
  if (!registry.BeginModule("Vorn.Core")) return;
  Base::RegisterAll(registry);
  Components::RegisterAll(registry);
  Orm::RegisterAll(registry);
  Packages::ProtoElements::RegisterAll(registry);
  Persistence::RegisterAll(registry);
  Actions::RegisterAll(registry);
  Examples::RegisterAll(registry);
}

}  // namespace Vorn::Core
