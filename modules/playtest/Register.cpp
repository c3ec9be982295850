/*
 * Adds this module's components to the given registry; a new component here needs its own Add line
 * in RegisterAll.
 */
#include "modules/playtest/Register.h"

#include "modules/playtest/PlayReport.h"
#include "modules/playtest/PointerScript.h"
#include "modules/playtest/StatusLabel.h"

namespace Vorn::Playtest {

void RegisterAll(Engine::Reflection::Registry& registry) {
  registry.Add<Components::PointerScript>();
  registry.Add<Components::PlayReport>();
  registry.Add<Components::StatusLabel>();
}

}  // namespace Vorn::Playtest
