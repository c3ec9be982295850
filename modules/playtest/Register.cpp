#include "modules/playtest/Register.h"

#include "modules/playtest/PlayReport.h"
#include "modules/playtest/PointerScript.h"

namespace Vorn::Playtest {

void RegisterAll(Engine::Reflection::Registry& registry) {
  registry.Add<Components::PointerScript>();
  registry.Add<Components::PlayReport>();
}

}  // namespace Vorn::Playtest
