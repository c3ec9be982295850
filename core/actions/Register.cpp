#include "core/actions/Register.h"

#include "core/actions/Vibrate.h"
#include "engine/reflection/Registry.h"

namespace Vorn::Core::Actions {

void RegisterAll(Engine::Reflection::Registry& registry) {
  RegisterDeviceActions(registry);
}

}  // namespace Vorn::Core::Actions
