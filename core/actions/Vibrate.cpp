/*
 * Starts the current device's vibration and returns true whatever comes of it, so the chain goes
 * on.
 */
#include "core/actions/Vibrate.h"

#include "engine/device/Device.h"
#include "engine/reflection/Registry.h"

namespace Vorn::Core::Actions {

bool Vibrate::Action() {
  Engine::Device::Current().Vibrate();
  return true;
}

void Vibrate::Reflect(Base::NodeBuilder<Vibrate>& t) {
  t.Base<Base::CoreAction>().Group("Core");
}

}  // namespace Vorn::Core::Actions
