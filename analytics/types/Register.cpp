#include "analytics/types/Register.h"

#include "engine/reflection/Registry.h"

namespace Vorn::KelvoAnalytics::Types {

// The enumerations are not registered types: fields holding them are stored by number
// through the registry's enumeration support, and their names live in Vocabulary.h. The
// module is still marked so the layer's registration reads the same for every folder.
void RegisterAll(Engine::Reflection::Registry& registry) {
  registry.BeginModule("Vorn.KelvoAnalytics.Types");
}

}  // namespace Vorn::KelvoAnalytics::Types
