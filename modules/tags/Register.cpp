#include "modules/tags/Register.h"

#include "modules/tags/PlayerTag.h"
#include "modules/tags/PlayerTagTriggerDetector.h"

namespace Vorn::BaseTags {

void RegisterAll(Engine::Reflection::Registry& registry) {
  registry.Add<Components::PlayerTag>();
  registry.Add<Components::PlayerTagTriggerDetector>();
}

}  // namespace Vorn::BaseTags
